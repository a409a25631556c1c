#pragma once

#include "engine/core/Component.h"

namespace gh {

// The index of a zone-0 portal volume.
class IndexScript : public eng::Component {
  public:
    int index = 0;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
