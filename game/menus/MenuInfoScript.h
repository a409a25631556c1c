#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace gh {

// The info menu: what the game is, who made it, and the advertising consent form again.
class MenuInfoScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> gdprContGO;
    eng::Ref<eng::Animator> animator;

    bool wantsFrameCalls() const override { return false; }
    void start() override;
    void hide();
    void PessedOnPressedConsennt();
    bool isShown() const { return !hiding_; }

  private:
    bool hiding_ = false;
};

}  // namespace gh
