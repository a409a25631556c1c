#pragma once

#include "game/interaction/TouchActionBase.h"

namespace gh {

// Base of the hand-kind actions (hand or door button).
class ActionOnTouchBasic : public TouchActionBase {
  public:
    TouchListener::TypeOfUseHand touchListenTypeUseHand = TouchListener::TypeOfUseHand::hand;

    TouchListener::TouchListenType touchListenType() const override {
        return TouchListener::TouchListenType::UseHand;
    }
    TouchListener::TypeOfUseHand useHandType() const override { return touchListenTypeUseHand; }
    void onPressed() override {}

    void onEnable() override { myOnEnable(); }
    void onDisable() override { myOnDisable(); }
    virtual void myOnEnable() {}
    virtual void myOnDisable() {}

  protected:
    // Every hand-kind action acts only in its own start state.
    bool inStartState() const { return targetValue() == currtState; }
};

}  // namespace gh
