/*
 * Press handlers for the hand-kind actions that change a target's state, some of them also giving
 * or taking an item. A press outside the start state has no effect, and the item in the hand and
 * the room in the inventory are checked before anything is given or taken.
 */
#include "game/interaction/ActionOnTouchChangeState.h"

#include "game/interaction/ActionOnTouchChangeStateAddItem.h"
#include "game/interaction/ActionOnTouchChangeStateAddUseItem.h"
#include "game/interaction/ActionOnTouchChangeStateUseItem.h"
#include "game/inventory/InventoryManager.h"

namespace gh {

namespace {
// The take animation of a given item starts this long after the press.
constexpr float takeAnimDelay = 0.1f;
}  // namespace

void ActionOnTouchChangeState::onPressed() {
    if (!inStartState()) return;
    success();
}

void ActionOnTouchChangeStateAddItem::onPressed() {
    if (!inStartState()) return;
    InventoryManager* inv = InventoryManager::Instance.get();
    // Checked before giving, so a full inventory leaves the target in its start state and the
    // press can be repeated later.
    if (!inv || !inv->hasEmptyCell(itemForAddID)) return;
    inv->addItemToInventory(itemForAddID, takeAnimDelay);
    success();
}

void ActionOnTouchChangeStateUseItem::onWrongItem() {
    // Without the flag a wrong item changes nothing; with it, the default is saved state 1.
    if (needTriggerStateEvent) setTargetState(targetStateIfNot, isSavedTragetStateIfNot);
}

void ActionOnTouchChangeStateUseItem::onPressed() {
    if (!inStartState()) return;
    if (itemInHand() != itemForRemoveID) {
        onWrongItem();
        return;
    }
    setTargetState(targetState, isSavedTragetState);
    reportActionComplete();
    if (needRemoveItemAfterAction && InventoryManager::Instance)
        InventoryManager::Instance->removeItemFromInventory(itemForRemoveID);
    setAdditionalState();
}

void ActionOnTouchChangeStateAddUseItem::onPressed() {
    if (!inStartState()) return;
    if (itemInHand() != itemForRemoveID) {
        onWrongItem();
        return;
    }
    InventoryManager* inv = InventoryManager::Instance.get();
    // The used item has not been removed yet when room is checked for the new one.
    if (!inv || !inv->hasEmptyCell(itemForAddID)) return;
    inv->addItemToInventory(itemForAddID, takeAnimDelay);
    setTargetState(targetState, isSavedTragetState);
    reportActionComplete();
    if (needRemoveItemAfterAction) inv->removeItemFromInventory(itemForRemoveID);
    setAdditionalState();
}

}  // namespace gh
