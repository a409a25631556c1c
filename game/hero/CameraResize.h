#pragma once

#include "engine/core/Component.h"

namespace gh {

// Fits an orthographic camera authored for 1024 x 576 to narrower screens, so that nothing
// of its width is cut off.
class CameraResize : public eng::Component {
  public:
    float targetWidth = 1024;
    float targetHeight = 576;
    float currWidth = 0, currHeight = 0;
    float factorWidth = 1, factorHeigh = 1, factor = 1;

    void start() override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
