#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace gh {

// The hero's first-person hands, shown while the freezing ball is in hand. They are drawn by a
// camera of their own, which is on only while they are visible.
class playerHandsScript : public eng::Component {
  public:
    eng::Ref<eng::Animator> handsAnimator;
    eng::Ref<eng::GameObject> handsCameraGO;

    bool wantsFrameCalls() const override { return false; }
    void start() override;

    void showHands();
    void endMoroz1Animation();
    void showFrozeAttack();
    void endAttackAnimation();
    void hideHands();
    void endhideHands();

  private:
    void play(int intPar);
    void setCamera(bool on);
};

}  // namespace gh
