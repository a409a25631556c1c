/*
 * Drives a star-rating panel: a star press stores the count and reveals the buttons, and the rate
 * button branches on that count. The three closing handlers end in close(), which raises closing_.
 * The press handlers test that flag first, so further presses do nothing during the delay before
 * the object is destroyed.
 */
#include "game/menus/PanelRateScript.h"

#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "engine/platform/Platform.h"
#include "game/core/GameSettings.h"
#include "game/ui/GeneralUIManager.h"

namespace gh {

namespace {
constexpr float kHideSeconds = 2;
}

void PanelRateScript::awake() {
    if (Instance) return;
    Instance = this;
    registered_ = true;
}

void PanelRateScript::onDestroy() {
    // A second panel that woke while Instance was taken never registered, so its destruction
    // leaves the first one's entry alone.
    if (registered_ && Instance.get() == this) Instance.reset();
}

void PanelRateScript::start() {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 1);
}

void PanelRateScript::pressedStar(int k) {
    if (closing_) return;
    currRateToSubmit = k;
    const eng::Ref<eng::GameObject>* stars[] = {&star1GO, &star2GO, &star3GO, &star4GO, &star5GO};
    // With k = 3, indices 0 to 2 go on and 3 and 4 go off, so a lower second choice also clears
    // stars.
    for (int i = 0; i < 5; ++i)
        if (eng::GameObject* s = stars[i]->get()) s->setActive(i < k);
    if (eng::GameObject* b = btnsContGO.get()) b->setActive(true);
}

void PanelRateScript::pressedRateNow() {
    if (closing_) return;
    // The count starts at 5, so without a star press this takes the store branch.
    if (currRateToSubmit < 4) {
        if (GeneralUIManager* ui = GeneralUIManager::Instance.get())
            ui->showMenuMsg(ui->uiText(thanksTextRow), 0, "", false);
    } else {
        eng::Platform::openURL(GameSettings::selfGameUrlAndroid);
    }
    if (GameSettings* s = GameSettings::Instance.get()) s->rateWasAskToTrue();
    close();
}

void PanelRateScript::pressedRemindLater() {
    if (closing_) return;
    close();
}

void PanelRateScript::pressedDontAskAgain() {
    if (closing_) return;
    if (GameSettings* s = GameSettings::Instance.get()) s->rateWasAskToTrue();
    close();
}

void PanelRateScript::close() {
    closing_ = true;
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 2);
    eng::destroy(&gameObject(), kHideSeconds);
}

}  // namespace gh
