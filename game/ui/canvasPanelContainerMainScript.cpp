/*
 * Passes show, hide and hand slot changes on to the animator and the slot component, and the
 * inventory button to InGameUiManager; a call whose target is missing does nothing.
 */
#include "game/ui/canvasPanelContainerMainScript.h"

#include "engine/anim/Animator.h"
#include "game/inventory/InvInHandScript.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

void canvasPanelContainerMainScript::awake() {
    // An animator assigned beforehand is kept; otherwise the one on this object is used.
    if (!animator) animator = getComponent<eng::Animator>();
}

void canvasPanelContainerMainScript::show() {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 1);
}

void canvasPanelContainerMainScript::hide() {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 2);
}

void canvasPanelContainerMainScript::removeItemFromHand() {
    // Image 0 stands for the empty hand; the amount is left as it was.
    setInHandImage(0);
}

void canvasPanelContainerMainScript::setInHandAmount(int amount) {
    if (InvInHandScript* h = inHandGO.get()) h->setAmount(amount);
}

void canvasPanelContainerMainScript::setInHandImage(int imageInd) {
    if (InvInHandScript* h = inHandGO.get()) h->setItemImage(imageInd);
}

void canvasPanelContainerMainScript::pressedShowCellPanel() {
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->showCellPanelPressed();
}

}  // namespace gh
