#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace gh {

class TextDataSO;

// One line of the hero's thoughts for ten seconds. Scripts ask for lines in bursts, so a
// second request in one frame is refused and at most one line waits for the shown one to go.
class MonologPanelScript : public eng::Component {
  public:
    static constexpr float showSeconds = 10.0f;

    std::string textData = "texts/monolog";  // content folder of the monologue table
    eng::Ref<eng::Text> msgText;
    eng::Ref<eng::Animator> animator;

    bool inShowMonolog = false;
    int currMessageInd = 1;
    bool inHideMonoLogCoroutine = false;
    bool showAfterEnd = false;
    int messageIndAfterEnd = 1;
    int showCounter = 0;
    int hideCounter = 0;
    bool canTryShowMonolog = true;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;

    void showMsg(int messageInd);
    void pressedClozeMsg();
    void fastHide();
    // Bound to the end of the panel's hide animation.
    void endHideMonolog();

    const TextDataSO* table() const { return table_.get(); }

  private:
    eng::Sequence allowNextRequest();
    eng::Sequence autoHide();
    void startHiding();
    eng::SequenceHandle hideMonoLogCoroutine;
    std::shared_ptr<const TextDataSO> table_;
};

}  // namespace gh
