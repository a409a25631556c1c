#pragma once

#include "game/magic/MaskaVisibility.h"

namespace gh {

// Shows its target only while the mask is worn.
class VisibleInMaskaScript : public MaskaVisibility {
  public:
    VisibleInMaskaScript() : MaskaVisibility(true) {}
};

}  // namespace gh
