#pragma once

#include "engine/core/Component.h"

namespace gh {

// Something the freezing ball breaks: a hit by the ball sets its game state to `brokenValue`
// (saved); the props bound to that state show it broken.
class FrozeBallTarget : public eng::Component {
  public:
    int actionID = 0;
    int brokenValue = 2;
    int sound = 80;

    bool wantsFrameCalls() const override { return false; }
    void onCollisionEnter(const eng::Collision& c) override;
};

}  // namespace gh
