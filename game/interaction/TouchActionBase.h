#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interaction/TouchListener.h"

namespace gh {

// What every touch action shares: its start state, the state it sets on success, the hint
// step it completes and an optional second state; it joins the touch target of its own
// object on its first frame.
class TouchActionBase : public eng::Component, public TouchListener::ITouchAction {
  public:
    int currtState = 1;
    int targetState = 2;
    bool isSavedTragetState = true;
    int actionComplete = -1;
    bool needAdditionalAction = false;
    int actionIDAdd = 0;
    int targetStateAdd = 1;
    bool isSavedTragetStateAdd = true;

    int startState() const override { return currtState; }
    void start() override;
    bool wantsFrameCalls() const override { return false; }

  protected:
    // The state value of the touch target this action belongs to.
    int targetValue() const;
    int targetActionID() const;
    void setTargetState(int value, bool save);
    void reportActionComplete();
    void setAdditionalState();
    // Sets `targetState`, reports the hint step and sets the additional state.
    void success();
    static int itemInHand();

    eng::Ref<TouchListener> target_;
};

}  // namespace gh
