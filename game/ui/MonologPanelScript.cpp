/*
 * Shows one text at a time, guarded by two flags. canTryShowMonolog refuses further requests until
 * the end of the frame, while inShowMonolog lasts from the accepted request to endHideMonolog,
 * which then starts a waiting line. In between, intPar goes to 1 to show and 2 to hide, and
 * inHideMonoLogCoroutine is true only while autoHide is still counting.
 */
#include "game/ui/MonologPanelScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CurrentLanguage.h"
#include "game/ui/TextDataSO.h"

namespace gh {

namespace {
constexpr int kSoundShow = 130;
constexpr int kSoundHide = 131;
}  // namespace

void MonologPanelScript::awake() {
    std::string error;
    table_ = TextDataSO::load(textData, error);
    if (!table_) {
        eng::log::error("MonologPanelScript: {}", error);
        // An empty table takes the place of the failed one, so showMsg can use table_ without a
        // null test.
        table_ = std::make_shared<const TextDataSO>();
    }
}

void MonologPanelScript::showMsg(int messageInd) {
    if (!canTryShowMonolog) {
        eng::log::info("SECOND monolog !!!!!!!!");
        return;
    }
    canTryShowMonolog = false;
    startSequence(allowNextRequest());
    if (inShowMonolog) {
        if (messageInd == currMessageInd) return;
        if (inHideMonoLogCoroutine) startHiding();
        // There is one waiting slot and the latest request wins: with 5 on screen, 7 starts the
        // hide animation and waits, and 9 in a later frame of that animation replaces 7.
        messageIndAfterEnd = messageInd;
        showAfterEnd = true;
        return;
    }
    currMessageInd = messageInd;
    inShowMonolog = true;
    ++showCounter;
    if (eng::Text* t = msgText.get()) t->setText(table_->text(messageInd, currentLanguage()));
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 1);
    SoundManager::PlaySound(kSoundShow);
    inHideMonoLogCoroutine = true;
    hideMonoLogCoroutine = startSequence(autoHide());
}

eng::Sequence MonologPanelScript::allowNextRequest() {
    co_await eng::endOfFrame();
    canTryShowMonolog = true;
}

eng::Sequence MonologPanelScript::autoHide() {
    co_await eng::seconds(showSeconds);
    inHideMonoLogCoroutine = false;
    if (eng::Animator* a = animator.get())
        a->setInteger("intPar", 2);
    else
        endHideMonolog();  // no animation to wait for
    SoundManager::PlaySound(kSoundHide);
}

void MonologPanelScript::startHiding() {
    // Without this the old countdown would run on and could hide the next line too early.
    hideMonoLogCoroutine.stop();
    inHideMonoLogCoroutine = false;
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 2);
    SoundManager::PlaySound(kSoundHide);
    if (!animator.get()) endHideMonolog();
}

void MonologPanelScript::pressedClozeMsg() {
    if (inHideMonoLogCoroutine) startHiding();
}

void MonologPanelScript::fastHide() {
    if (inHideMonoLogCoroutine) startHiding();
}

void MonologPanelScript::endHideMonolog() {
    inShowMonolog = false;
    ++hideCounter;
    if (!showAfterEnd) return;
    showAfterEnd = false;
    // The waiting line is a fresh request, even in the frame of this end.
    canTryShowMonolog = true;
    showMsg(messageIndAfterEnd);
}

}  // namespace gh
