/*
 * Declares a touch action that reports the heal type and its energy price, and leaves the paying
 * to onPressedHeal.
 */
#pragma once

#include "game/interaction/TouchActionBase.h"

namespace gh {

// Heals for an energy price (the heal button).
class ActionOnTouchHeal : public TouchActionBase {
  public:
    static constexpr int healSound = 191;
    static constexpr int notEnoughEnergyMonolog = 79;

    // The gh:: is needed because the member hides the type's name.
    gh::decEnergyType decEnergyType = gh::decEnergyType::none;

    TouchListener::TouchListenType touchListenType() const override {
        return TouchListener::TouchListenType::heal;
    }
    gh::decEnergyType priceType() const override { return decEnergyType; }
    void onPressedHeal() override;
};

}  // namespace gh
