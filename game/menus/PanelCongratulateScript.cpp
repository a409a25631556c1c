/*
 * Opens the win panel on start and, when it is closed, sends the player to the main menu through
 * the UI manager.
 */
#include "game/menus/PanelCongratulateScript.h"

#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "game/ui/GeneralUIManager.h"

namespace gh {

void PanelCongratulateScript::start() {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 1);
}

void PanelCongratulateScript::pressedCloze() {
    // Keeps a second press from asking for the main menu again.
    if (pressed_) return;
    pressed_ = true;
    if (GeneralUIManager* ui = GeneralUIManager::Instance.get()) ui->fromGameToMainMenu(true);
    eng::destroy(&gameObject());
}

}  // namespace gh
