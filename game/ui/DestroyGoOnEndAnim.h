#pragma once

#include "engine/core/Component.h"

namespace gh {

// Removes its object; bound to the event at the end of an animation.
class DestroyGoOnEndAnim : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    void destroyGo();
};

}  // namespace gh
