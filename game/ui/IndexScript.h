#pragma once

#include "engine/core/Component.h"

namespace gh {

// A number carried by a scene object (the zone-0 portal triggers say which portal they are).
class IndexScript : public eng::Component {
  public:
    int index = 0;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
