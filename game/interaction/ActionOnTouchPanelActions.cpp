/*
 * Handles presses that open a puzzle panel or spend energy. Opening a panel decides nothing yet:
 * the result arrives later through the completion delegate. Healing and breaking pay first and go
 * on only if the payment went through.
 */
#include "engine/core/Log.h"
#include "game/core/IAnalytics.h"
#include "game/core/IEnergyModel.h"
#include "game/core/IInGameUi.h"
#include "game/core/Seam.h"
#include "game/interaction/ActionOnTouchHeal.h"
#include "game/interaction/ActionOnTouchOpenLockEnergy.h"
#include "game/interaction/ActionOnTouchShowCanvasPanel.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
// The energy check of the heal and break buttons; too little energy tells the player so.
bool payEnergy(decEnergyType price) {
    // Energy is taken only when it covers the price. Without an energy model the answer is false,
    // so nothing is healed or broken.
    IEnergyModel* e = Seam<IEnergyModel>::get("haveEnoughEnergy");
    if (!e) return false;
    if (!e->haveEnoughEnergy(price)) {
        if (IInGameUi* ui = Seam<IInGameUi>::get("showMonologMsg"))
            ui->showMonologMsg(ActionOnTouchHeal::notEnoughEnergyMonolog);
        return false;
    }
    e->decEnergy(price);
    return true;
}
}  // namespace

void ActionOnTouchShowCanvasPanel::onPressed() {
    if (!inStartState()) return;
    openPanel(completion());
}

void ActionOnTouchHeal::onPressedHeal() {
    if (!payEnergy(decEnergyType)) return;
    success();
    SoundManager::PlaySound(healSound);
}

void ActionOnTouchOpenLockEnergy::start() {
    TouchActionBase::start();
    eng::log::info("ActionOnTouchOpenLockEnergy {}", name());
}

void ActionOnTouchOpenLockEnergy::onPressedSolve() {
    if (targetValue() != currtState) return;
    openPanel(completion());
}

void ActionOnTouchOpenLockEnergy::onPanelComplete() {
    // The start state was checked when the panel was opened and is not checked again here.
    setTargetState(targetStateSolve, isSavedTragetState);
    reportActionComplete();
    setAdditionalState();
    SoundManager::PlaySound(soundOnSolve);
    if (IAnalytics* a = Seam<IAnalytics>::get("Solve_Lock"))
        a->postAnalytics("Solve_Lock", "ActionInd", targetActionID());
}

void ActionOnTouchOpenLockEnergy::onPressedBreak() {
    // The target chose this action for the current state; breaking does not check it again.
    if (!payEnergy(decEnergyType)) return;
    // By default solving and breaking both lead to state 2; they differ in price, sound and the
    // analytics event.
    setTargetState(targetStateBreak, isSavedTragetState);
    reportActionComplete();
    setAdditionalState();
    SoundManager::PlaySound(soundOnBreak);
}

}  // namespace gh
