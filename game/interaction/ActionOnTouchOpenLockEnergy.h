#pragma once

#include "game/interaction/CanvasPanelOpener.h"
#include "game/interaction/TouchActionBase.h"

namespace gh {

// A lock that is either solved on its puzzle panel or broken for an energy price (the
// solve-or-break buttons).
class ActionOnTouchOpenLockEnergy : public TouchActionBase, public CanvasPanelOpener {
  public:
    int targetStateSolve = 2;
    int targetStateBreak = 2;
    gh::decEnergyType decEnergyType = gh::decEnergyType::openLockPrice1;
    int soundOnSolve = 0;
    int soundOnBreak = 0;

    TouchListener::TouchListenType touchListenType() const override {
        return TouchListener::TouchListenType::solveOrBreak;
    }
    gh::decEnergyType priceType() const override { return decEnergyType; }
    void start() override;
    void onEnable() override { listenAgain(completion()); }
    void onDisable() override { stopListening(completion()); }
    void onPressedSolve() override;
    void onPressedBreak() override;

  private:
    void onPanelComplete();
    eng::Delegate<> completion() {
        return eng::Delegate<>::bind<&ActionOnTouchOpenLockEnergy::onPanelComplete>(this);
    }
};

}  // namespace gh
