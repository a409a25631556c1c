#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace gh {

// Shown when the game is won; its button takes the player to the main menu's finale.
class PanelCongratulateScript : public eng::Component {
  public:
    eng::Ref<eng::Animator> animator;

    bool wantsFrameCalls() const override { return false; }
    void start() override;
    void pressedCloze();

  private:
    bool pressed_ = false;
};

}  // namespace gh
