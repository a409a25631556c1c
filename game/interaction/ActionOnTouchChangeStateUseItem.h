#pragma once

#include "game/interaction/ActionOnTouchBasic.h"

namespace gh {

// Uses the item in the hand on the target; with another item (or none) it may set a
// "wrong item" state instead.
class ActionOnTouchChangeStateUseItem : public ActionOnTouchBasic {
  public:
    int itemForRemoveID = 0;
    bool needRemoveItemAfterAction = true;
    bool needTriggerStateEvent = false;
    int targetStateIfNot = 1;
    bool isSavedTragetStateIfNot = true;
    void onPressed() override;

  protected:
    void onWrongItem();
};

}  // namespace gh
