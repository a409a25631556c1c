#pragma once

#include "game/magic/MagicReloadForTimeMagic.h"

namespace gh {

// The timed panel's the freezing ball.
class MagicReloadForTimeFroze : public MagicReloadForTimeMagic {
  public:
    MagicReloadForTimeFroze() : MagicReloadForTimeMagic(Magic::froze) {
        key = "frozeFillAmountKEY";
    }
};

}  // namespace gh
