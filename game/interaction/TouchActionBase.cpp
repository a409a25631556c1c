/*
 * Ties an action to the TouchListener on its own object and gives derived actions the shared steps
 * of a success. start stores the target and joins its actions; the helpers then read and write the
 * game state under the target's actionID. Without a target, those reads return fallback values and
 * the write does nothing.
 */
#include "game/interaction/TouchActionBase.h"

#include "engine/core/Log.h"
#include "game/core/GameStates.h"
#include "game/core/IHintModel.h"
#include "game/core/Seam.h"
#include "game/inventory/InventoryManager.h"

namespace gh {

void TouchActionBase::start() {
    TouchListener* t = getComponent<TouchListener>();
    if (!t) {
        eng::log::error("{}: the object has no TouchListener for its action", name());
        return;
    }
    target_ = t;
    t->AddTouchAction(this);
}

int TouchActionBase::targetActionID() const {
    const TouchListener* t = target_.get();
    return t ? t->actionID : -1;
}

int TouchActionBase::targetValue() const {
    if (!GameStates::Instance || !target_) return GameStates::tempGameStateValue;
    return GameStates::Instance->getGameStateValue(target_->actionID);
}

void TouchActionBase::setTargetState(int value, bool save) {
    if (!GameStates::Instance || !target_) return;
    GameStates::Instance->setGameStateValue(target_->actionID, value, save, true);
}

void TouchActionBase::reportActionComplete() {
    if (IHintModel* h = Seam<IHintModel>::get("completeAction"))
        h->completeAction(actionComplete, true);
}

void TouchActionBase::setAdditionalState() {
    // Writes under actionIDAdd, not the target's own ID, so it needs no touch target.
    if (!needAdditionalAction || !GameStates::Instance) return;
    GameStates::Instance->setGameStateValue(actionIDAdd, targetStateAdd, isSavedTragetStateAdd,
                                            true);
}

void TouchActionBase::success() {
    // The target's state is written first, so it is already set when the hint model hears of the
    // completed step.
    setTargetState(targetState, isSavedTragetState);
    reportActionComplete();
    setAdditionalState();
}

int TouchActionBase::itemInHand() {
    // Without an inventory manager the result is 0.
    return InventoryManager::Instance ? InventoryManager::Instance->InHandItemInd() : 0;
}

}  // namespace gh
