#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace gh {

// The symbol lock of door 18 (K24 to K27): nine symbol buttons, each lit or unlit by a
// press; the painted pattern of K25 opens the door. The buttons are heard by their names
// on the event bus, as every press is announced.
class SymbolsK27Door18Script : public eng::Component {
  public:
    static constexpr int doorState = 118;  // doorStete18
    static constexpr int openHint = 85;

    std::vector<eng::Ref<eng::GameObject>> btnsArGO, activeArGO, notActiveArGO;
    std::vector<int> currSymbStateAr;
    std::vector<int> keyToOpenCombination{0, 0, 1, 1, 0, 0, 1, 0, 1};
    bool mayTouch = true;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    bool wantsFrameCalls() const override { return false; }

    void touchBtnAction(const std::string& name, bool isHeroMadeEvent);

  private:
    void press(std::size_t i);
    void showSymbol(std::size_t i);
    void showButtons(bool on);
    bool matches() const;
    void listen(bool on);
    bool listening_ = false;
};

}  // namespace gh
