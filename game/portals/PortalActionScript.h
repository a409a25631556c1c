#pragma once

#include <vector>

#include "engine/content/Callback.h"
#include "engine/core/Component.h"

namespace gh {

// What happens when a traveller arrives through this portal: a list of bound calls.
class PortalActionScript : public eng::Component {
  public:
    eng::CallbackList onTeleportComplete;
    bool wantsFrameCalls() const override { return false; }
    void InvokeAction();
};

}  // namespace gh
