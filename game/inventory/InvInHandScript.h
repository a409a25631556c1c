#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// A hand slot: the picture and count of the item in the hand. The HUD and the puzzle-panel
// frame each have one; both get the same calls.
class InvInHandScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> inHandContainer, amountTextGO, currItemInHandGO;

    bool wantsFrameCalls() const override { return false; }

    // 0 empties the slot (hidden at once); another id shows that item's picture.
    void setItemImage(int _state);
    void setAmount(int amount);

    // What the slot shows, for the console and tests.
    int shownItem() const { return shownItem_; }
    int shownAmount() const { return shownAmount_; }

  private:
    int shownItem_ = 0;
    int shownAmount_ = 0;
};

}  // namespace gh
