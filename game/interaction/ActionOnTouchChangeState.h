#pragma once

#include "game/interaction/ActionOnTouchBasic.h"

namespace gh {

// Sets the target's state (a door that opens, a lever that turns).
class ActionOnTouchChangeState : public ActionOnTouchBasic {
  public:
    void onPressed() override;
};

}  // namespace gh
