#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// The hero's 12 inventory cells and the item in the hand. Every change is saved at once and
// shown through the in-game UI (cell panel, hand slot, take animation).
class InventoryManager : public eng::Component {
  public:
    static inline eng::Ref<InventoryManager> Instance;
    static constexpr int cellCount = 12;
    static constexpr const char* CELLSTATE_KEY = "cellState";
    static constexpr const char* ITEMAMOUNT_KEY = "itemAmount";
    // Cell looks on the panel.
    static constexpr int cellSelected = 1, cellHoldsItem = 2, cellEmpty = 3;

    std::array<int, cellCount> cellState{};
    std::array<int, cellCount> itemAmount{};
    int cellSelectedInd = -1;

    void awake() override;
    bool wantsFrameCalls() const override { return false; }

    void initStates();
    void initCellPanelOnStart();
    void deleteProgress(int spaceInd);
    bool hasEmptyCell(int _itemInd) const;
    void addItemToInventory(int _itemInd, float delayForTakeAnim);
    bool isItemInInventory(int _itemInd) const;
    void removeItemFromInventory(int _itemInd);
    void itemPrecced(int _cellInd);

    int InHandItemInd() const { return inHandItemInd; }
    void InHandItemInd(int id) { inHandItemInd = id; }

  private:
    static std::string key(const std::string& space, const char* what, int cell);
    void saveCell(int cell);
    void saveAmount(int cell);
    void deselect(int cell);
    int findCell(int itemInd) const;

    int inHandItemInd = 0;
};

}  // namespace gh
