/*
 * Fills a message box, holds its close button back for a countdown when asked, and takes the box
 * down. The countdown ends by activating the close button, and canClose reads that button's active
 * state, so the button itself records whether closing is allowed. An accepted press sets the
 * animator's integer or, without an animator, destroys the object directly.
 */
#include "game/ui/MsgMenu.h"

#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* go = r.get()) go->setActive(on);
}
void setText(const eng::Ref<eng::Text>& r, const std::string& s) {
    if (eng::Text* t = r.get()) t->setText(s);
}
}  // namespace

void MsgMenu::showMsg(const std::string& _text, int type, const std::string& text2,
                      bool needHideClozeBtn) {
    std::string s = _text;
    for (char& c : s)
        if (c == '$') c = '\n';
    setText(textMsg, s);
    // Every message of the game is of type 0: the second text and the key stay hidden.
    (void)type;
    (void)text2;
    if (eng::Text* t2 = textMsg2.get()) t2->gameObject().setActive(false);
    setActive(keyImageGO, false);
    // A countdown left from an earlier message must stop before either branch; otherwise it would
    // keep writing the timer text of the new one.
    countdownCoroutine.stop();
    if (!needHideClozeBtn) {
        setText(textDecTimeGO, "");
        setActive(btnClozeGO, true);
        setActive(clozeImageFonGO, false);
        return;
    }
    setActive(btnClozeGO, false);
    setActive(clozeImageFonGO, true);
    currTimeToWait = timeToWait;
    setText(textDecTimeGO, std::to_string(currTimeToWait));
    countdownCoroutine = startSequence(countdown());
}

eng::Sequence MsgMenu::countdown() {
    // Starting from 3, the label reads 3, 2, 1 and then goes blank as the button returns.
    while (currTimeToWait > 0) {
        co_await eng::seconds(1);
        --currTimeToWait;
        setText(textDecTimeGO, currTimeToWait > 0 ? std::to_string(currTimeToWait) : "");
    }
    setActive(btnClozeGO, true);
    setActive(clozeImageFonGO, false);
}

bool MsgMenu::canClose() const {
    const eng::GameObject* b = btnClozeGO.get();
    // A box without a close button counts as closable, and closing_ turns away repeated presses.
    return !closing_ && (!b || b->activeSelf());
}

void MsgMenu::pressedClozeBtn() {
    if (!canClose()) return;
    closing_ = true;
    if (eng::Animator* a = animator.get())
        a->setInteger("intPar", 2);
    else
        endHideAnim();
    SoundManager::PlaySound(129);
}

void MsgMenu::endHideAnim() {
    eng::destroy(&gameObject());
}

}  // namespace gh
