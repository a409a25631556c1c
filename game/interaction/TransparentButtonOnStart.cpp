/*
 * Sets the image's color to alpha 0 at start; without an image it only logs a warning.
 */
#include "game/interaction/TransparentButtonOnStart.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace gh {

void TransparentButtonOnStart::start() {
    eng::Image* image = getComponent<eng::Image>();
    if (!image) {
        eng::log::warn("TransparentButtonOnStart on \"{}\": no image", gameObject().name);
        return;
    }
    image->color = eng::Color(1.0f, 1.0f, 225.0f / 255.0f, 0.0f);
}

}  // namespace gh
