#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace gh {

// A lock of symbol buttons, each lit or unlit by a press, opened by one pattern. The buttons
// are heard by their names on the event bus, as every press is announced; what opening does is
// the lock's own.
class SymbolButtonsLock : public eng::Component {
  public:
    std::vector<eng::Ref<eng::GameObject>> btnsArGO, activeArGO, notActiveArGO;
    std::vector<int> currSymbStateAr;
    std::vector<int> keyToOpenCombination;

    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }

    void touchBtnAction(const std::string& name, bool isHeroMadeEvent);

  protected:
    // At the first frame: the pattern shown solved (or blank), the buttons only while it is
    // not, and the presses heard from then on.
    void startLock(bool opened);
    bool matches() const { return currSymbStateAr == keyToOpenCombination; }
    void showButtons(bool on);
    virtual bool mayPress() const { return true; }
    // A symbol has just flipped.
    virtual void pressed() = 0;

  private:
    void showSymbol(std::size_t i);
    void listen(bool on);
    bool listening_ = false;
};

}  // namespace gh
