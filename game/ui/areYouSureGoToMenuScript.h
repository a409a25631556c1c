#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace gh {

// Asks whether to leave the game for the main menu. It opens by itself when made; either
// answer closes it ("intPar" 1) and half a second later acts and removes it.
class areYouSureGoToMenuScript : public eng::Component {
  public:
    eng::Ref<eng::Animator> animator;
    bool needBackToMainMenu = false;

    bool wantsFrameCalls() const override { return false; }
    void pressedYes();
    void pressedNo();
    bool isAnswered() const { return answered_; }

  private:
    void answer(bool toMenu);
    eng::Sequence closeThenAct();
    bool answered_ = false;
};

}  // namespace gh
