#pragma once

#include "game/interaction/ActionOnTouchChangeStateUseItem.h"

namespace gh {

// Uses the item in the hand and gives another in exchange.
class ActionOnTouchChangeStateAddUseItem : public ActionOnTouchChangeStateUseItem {
  public:
    int itemForAddID = 0;
    void onPressed() override;
};

}  // namespace gh
