#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// Switches a spinner (an object with LoadingAnimScript) on and off.
class panelLoadingScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> loadAnimGO;

    bool wantsFrameCalls() const override { return false; }
    void show();
    void hide();
};

}  // namespace gh
