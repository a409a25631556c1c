#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace gh {

class cellScript;

// The inventory panel: 12 cells with their looks, pictures and counts, the panel's own
// buttons, and the flight of a taken item into the inventory.
class cellPanelScript : public eng::Component {
  public:
    static constexpr int cellCount = 12;

    eng::Ref<eng::Animator> animator;
    std::vector<eng::Ref<eng::GameObject>> cellGO;
    std::map<int, eng::Ref<eng::GameObject>> itemsInPanelAr1;
    eng::Ref<eng::GameObject> targetForTakeItenAnimGO;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;
    void start() override;

    void show();
    void hide();
    void fastHide();

    void setCellAmount(int cellInd, int cellAmount);
    void setCellState(int cellInd, int cellstate);
    void addItemSkin(int itemInd, int cellInd);
    void removeItemSkin(int itemInd, int cellInd);
    void showTakeItemAnim(int itemInd, float delayForTakeAnim);

    void pressedCloze();
    void pressedConfig();
    void pressedToMenu();

    cellScript* cell(int cellInd) const;
    // Whether the panel was last asked to show (and not to hide since).
    bool isShown() const { return shown_; }

  private:
    void setIntPar(int v);
    eng::Sequence takeItemAnim(int itemInd, float delay);
    bool shown_ = false;
};

}  // namespace gh
