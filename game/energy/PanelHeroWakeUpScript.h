#pragma once

#include "engine/core/Component.h"

namespace gh {

// On a waking panel: its animation's last frame removes it.
class PanelHeroWakeUpScript : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    void endAnimation();
};

}  // namespace gh
