#pragma once

#include "engine/core/Component.h"

namespace gh {

// On the hero camera: the end of the portal-jump zoom hands its animator back to rest.
class MainCameraHeroScript : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    // Bound to the last frame of the zoom clip.
    void endJumpPortalAnimation();
};

}  // namespace gh
