#pragma once

#include "game/interaction/ActionOnTouchBasic.h"

namespace gh {

// Gives an item and sets the target's state; nothing happens while the inventory is full.
class ActionOnTouchChangeStateAddItem : public ActionOnTouchBasic {
  public:
    int itemForAddID = 0;
    void onPressed() override;
};

}  // namespace gh
