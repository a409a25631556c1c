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
// the lock's own. The look follows the lock's state however it changes (a save, the console, a
// script): opened it shows the pattern and no buttons, shut the blank panel and its buttons.
class SymbolButtonsLock : public eng::Component {
  public:
    std::vector<eng::Ref<eng::GameObject>> btnsArGO, activeArGO, notActiveArGO;
    std::vector<int> currSymbStateAr;
    std::vector<int> keyToOpenCombination;

    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }

    void touchBtnAction(const std::string& name, bool isHeroMadeEvent);

    void stateChanged(const std::string& name, bool isHeroMadeEvent);

  protected:
    // At the first frame: the pattern shown solved (or blank), the buttons only while it is
    // not, and the presses and the changes of state `stateIndex` heard from then on.
    void startLock(int stateIndex);
    bool matches() const { return currSymbStateAr == keyToOpenCombination; }
    void showButtons(bool on);
    // The look of an opened or a shut lock; nothing when it shows that already, so a press
    // that sets the state keeps the pattern it made.
    void showOpened(bool opened);
    bool shownOpened() const { return shownOpened_; }
    // The state's settled value (1 while there is no such state).
    int lockState() const;
    virtual bool mayPress() const { return true; }
    // A symbol has just flipped.
    virtual void pressed() = 0;
    // The lock has just come to show itself opened or shut.
    virtual void onShownOpened(bool) {}

  private:
    void showSymbol(std::size_t i);
    void listen(bool on);
    void followState();
    int stateIndex_ = -1;
    bool listening_ = false;
    bool shownOpened_ = false;
};

}  // namespace gh
