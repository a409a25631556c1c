#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace gh {

// One message box. "$" in its text starts a new line; with the close button held back it
// counts down from `timeToWait` seconds before the player may close it.
class MsgMenu : public eng::Component {
  public:
    eng::Ref<eng::Text> textMsg, textMsg2;
    eng::Ref<eng::GameObject> keyImageGO;
    eng::Ref<eng::GameObject> btnClozeGO, clozeImageFonGO;
    eng::Ref<eng::Text> textDecTimeGO;
    eng::Ref<eng::Animator> animator;
    int timeToWait = 10;
    int currTimeToWait = 0;

    bool wantsFrameCalls() const override { return false; }

    void showMsg(const std::string& _text, int type, const std::string& text2,
                 bool needHideClozeBtn);
    void pressedClozeBtn();
    void endHideAnim();
    bool canClose() const;

  private:
    eng::Sequence countdown();
    eng::SequenceHandle countdownCoroutine;
    bool closing_ = false;
};

}  // namespace gh
