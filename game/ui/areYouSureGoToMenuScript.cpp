/*
 * Both buttons end in one answer, which keeps the choice, starts the closing animation and leaves
 * a timed sequence to act on it and destroy the object.
 */
#include "game/ui/areYouSureGoToMenuScript.h"

#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

void areYouSureGoToMenuScript::pressedYes() {
    answer(true);
}

void areYouSureGoToMenuScript::pressedNo() {
    answer(false);
}

void areYouSureGoToMenuScript::answer(bool toMenu) {
    if (answered_) return;  // a second tap during the closing animation
    answered_ = true;
    needBackToMainMenu = toMenu;
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 1);
    startSequence(closeThenAct());
}

eng::Sequence areYouSureGoToMenuScript::closeThenAct() {
    co_await eng::seconds(0.5f);
    if (needBackToMainMenu)
        if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->backToMenuOnInventory();
    // Runs for either answer; after a "no" it is all that happens.
    eng::destroy(&gameObject());
}

}  // namespace gh
