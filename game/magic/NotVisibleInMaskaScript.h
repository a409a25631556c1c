#pragma once

#include "game/magic/MaskaVisibility.h"

namespace gh {

// Hides its target while the mask is worn.
class NotVisibleInMaskaScript : public MaskaVisibility {
  public:
    NotVisibleInMaskaScript() : MaskaVisibility(false) {}
};

}  // namespace gh
