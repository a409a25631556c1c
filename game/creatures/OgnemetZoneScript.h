#pragma once

#include "engine/core/Component.h"

namespace gh {

// Marks a flamethrower's zone.
class OgnemetZoneScript : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
