#pragma once

#include "game/magic/MagicReloadForTimeMagic.h"

namespace gh {

// The timed panel's the mantle.
class MagicReloadForTimeMantiya : public MagicReloadForTimeMagic {
  public:
    MagicReloadForTimeMantiya() : MagicReloadForTimeMagic(Magic::mantiya) {
        key = "mantiyaFillAmountKEY";
    }
};

}  // namespace gh
