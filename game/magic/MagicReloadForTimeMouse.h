#pragma once

#include "game/magic/MagicReloadForTimeMagic.h"

namespace gh {

// The timed panel's the mouse form.
class MagicReloadForTimeMouse : public MagicReloadForTimeMagic {
  public:
    MagicReloadForTimeMouse() : MagicReloadForTimeMagic(Magic::mouse) {
        key = "mouseFillAmountKEY";
    }
};

}  // namespace gh
