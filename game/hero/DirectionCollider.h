#pragma once

#include "engine/content/Callback.h"
#include "engine/core/Component.h"

namespace gh {

// A two-sided pass detector (a doorway): three trigger volumes, side one, centre and side
// two, tell it where the hero is; walking through from one side to the other fires that
// direction's event once.
class DirectionCollider : public eng::Component {
  public:
    eng::CallbackList pass12;
    eng::CallbackList pass21;
    int direction = 0;  // 0 none, 1 came from side one, 2 came from side two
    bool inCentre = false;

    bool wantsFrameCalls() const override { return false; }
    void trigEnter(int trigInd);
    void trigExit(int trigInd);
};

}  // namespace gh
