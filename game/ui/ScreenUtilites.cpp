/*
 * Compares the current screen with a reference size and returns one scale factor.
 */
#include "game/ui/ScreenUtilites.h"

#include <algorithm>

#include "engine/core/Screen.h"

namespace gh {

float ScreenUtilites::getScreenK(float basicWidth, float basicHeight) {
    // A 1920 by 1080 reference on a 960 by 1080 screen gives max(2, 1) = 2.
    return std::max(basicWidth / static_cast<float>(eng::Screen::width()),
                    basicHeight / static_cast<float>(eng::Screen::height()));
}

}  // namespace gh
