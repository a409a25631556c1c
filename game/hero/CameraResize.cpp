/*
 * Compares the screen's aspect with the target's once at start and enlarges the orthographic size
 * on narrower screens.
 */
#include "game/hero/CameraResize.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace gh {

void CameraResize::start() {
    currWidth = static_cast<float>(eng::Screen::width());
    currHeight = static_cast<float>(eng::Screen::height());
    factorWidth = currWidth / targetWidth;
    factorHeigh = currHeight / targetHeight;
    factor = factorWidth / factorHeigh;
    if (factor >= 1) return;
    eng::Camera* cam = getComponent<eng::Camera>();
    if (!cam) {
        eng::log::error("CameraResize on '{}': no camera to fit", name());
        return;
    }
    // At 1024 x 768 the factor is 1 / 1.333 = 0.75, so the size grows by a third and the width
    // stays whole.
    cam->orthographicSize /= factor;
}

}  // namespace gh
