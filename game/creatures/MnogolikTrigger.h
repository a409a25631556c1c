#pragma once

#include "engine/core/Component.h"

namespace gh {

// Marks a trigger volume the hunting creature reacts to (the door it pushes open).
class MnogolikTrigger : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
