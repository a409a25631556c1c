#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// One cell of the inventory panel: its look (empty, holds an item, item in the hand), the
// item's picture and its count. A finger down on it selects or deselects its item.
class cellScript : public eng::Component {
  public:
    int ind = 0;
    eng::Ref<eng::GameObject> activeState, notActiveState, emptyActiveState, handIndicatorGo,
        itemContGo, amountTextGO;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;

    // 1 selected (item in the hand), 2 holds an item, 3 empty; other values change nothing.
    void setState(int state);
    void setAmount(int amount);
    void pressed();

    int shownState() const { return state_; }

  private:
    int state_ = 0;
};

}  // namespace gh
