#pragma once

#include "game/magic/MagicReloadForTimeMagic.h"

namespace gh {

// The timed panel's the mask.
class MagicReloadForTimeMaska : public MagicReloadForTimeMagic {
  public:
    MagicReloadForTimeMaska() : MagicReloadForTimeMagic(Magic::maska) {
        key = "maskaFillAmountKEY";
    }
};

}  // namespace gh
