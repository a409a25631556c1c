#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace gh {

class TextDataSO;

// A spirit's words, page by page ("$" separates pages, "&" starts an indented line). Closing
// the last page hands the dialogue's row back to whoever opened it.
class SpiritDialogPanelScript : public eng::Component {
  public:
    std::string textData = "texts/spirit";  // content folder of the spirit table
    eng::Ref<eng::Text> msgText;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::GameObject> nextImGO, prevImGo, clozeImGo, btnPrevGO, btnNextClozeGO;

    std::vector<std::string> textsAr;
    int msgCount = 0;
    int currMsgInd = 0;
    int currSpiritDialogInd = 0;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;

    void showDialogMSG(int msgInd, bool needShowListHint);
    void pressedNextCloze();
    void pressedPrev();

    // The pages of a dialogue text, empty pages kept.
    static std::vector<std::string> pagesOf(const std::string& text);
    const TextDataSO* table() const { return table_.get(); }
    bool isOpen() const { return !closed_; }

  private:
    void setButtons();
    void showPage();
    bool closed_ = true;
    std::shared_ptr<const TextDataSO> table_;
};

}  // namespace gh
