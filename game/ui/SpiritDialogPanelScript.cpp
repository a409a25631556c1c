/*
 * Shows a dialogue text as pages to be turned forward and back, and reports when it is closed.
 * showDialogMSG takes a row from the table loaded in awake, cuts it into pages and starts at the
 * first. After that, each page change moves currMsgInd and calls setButtons and showPage, which
 * both work from that index. On the last page the next button closes the panel instead.
 */
#include "game/ui/SpiritDialogPanelScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CurrentLanguage.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/TextDataSO.h"

namespace gh {

namespace {
constexpr int kSoundShow = 171;

void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* go = r.get()) go->setActive(on);
}
}  // namespace

void SpiritDialogPanelScript::awake() {
    std::string error;
    table_ = TextDataSO::load(textData, error);
    // After a failed load an empty table takes its place, so showDialogMSG and users of table()
    // need no null check once awake has run.
    if (!table_) {
        eng::log::error("SpiritDialogPanelScript: {}", error);
        table_ = std::make_shared<const TextDataSO>();
    }
}

std::vector<std::string> SpiritDialogPanelScript::pagesOf(const std::string& text) {
    std::string s;
    s.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '&')
            s += "\n\t";
        else
            s += c;
    }
    std::vector<std::string> pages;
    std::size_t from = 0;
    // "a$$b" gives "a", "" and "b". An empty text gives one empty page, so msgCount is at least 1
    // after showDialogMSG.
    for (std::size_t at; (at = s.find('$', from)) != std::string::npos; from = at + 1)
        pages.push_back(s.substr(from, at - from));
    pages.push_back(s.substr(from));
    return pages;
}

void SpiritDialogPanelScript::showDialogMSG(int msgInd, bool needShowListHint) {
    currSpiritDialogInd = msgInd;
    closed_ = false;
    textsAr = pagesOf(table_->text(msgInd, currentLanguage()));
    msgCount = static_cast<int>(textsAr.size());
    currMsgInd = 0;
    setButtons();
    showPage();
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 1);
    SoundManager::PlaySound(kSoundShow);
    if (needShowListHint)
        if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->showListDialogGuide();
}

// With three pages, the first offers next, the second previous and next, and the third previous
// and close.
void SpiritDialogPanelScript::setButtons() {
    const bool hasPrev = currMsgInd > 0;
    const bool hasNext = currMsgInd < msgCount - 1;
    setActive(btnPrevGO, hasPrev);
    setActive(prevImGo, hasPrev);
    setActive(nextImGO, hasNext);
    setActive(clozeImGo, !hasNext);
}

void SpiritDialogPanelScript::showPage() {
    if (currMsgInd < 0 || currMsgInd >= msgCount) return;
    if (eng::Text* t = msgText.get()) t->setText(textsAr[static_cast<std::size_t>(currMsgInd)]);
}

void SpiritDialogPanelScript::pressedNextCloze() {
    InGameUiManager* ui = InGameUiManager::Instance.get();
    if (currMsgInd < msgCount - 1) {
        ++currMsgInd;
        setButtons();
        showPage();
        if (ui) ui->hideListDialogGuide();
        return;
    }
    // A second tap while the panel fades must not call the opener back twice.
    if (closed_) return;
    // Set before the interface is called, so a press arriving during that call is already turned
    // away.
    closed_ = true;
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 2);
    if (ui) ui->hideSpiritDialogPanel(currSpiritDialogInd);
}

void SpiritDialogPanelScript::pressedPrev() {
    if (closed_ || currMsgInd <= 0) return;
    --currMsgInd;
    setButtons();
    showPage();
}

}  // namespace gh
