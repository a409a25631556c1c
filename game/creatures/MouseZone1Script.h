#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"

namespace eng {
class Animator;
class Collider;
class Transform;
}  // namespace eng

namespace gh {

// The giant rat of zone 1: it strikes a hero in its kill volume unless the hero is in mouse
// form; the freezing ball turns it to ice, and the ice can be broken.
class MouseZone1Script : public eng::Component {
  public:
    eng::Ref<eng::Transform> targetLockAtPoint, spawnHeroPosAfterKill;
    eng::Ref<eng::GameObject> mouseAliveGO;
    eng::Ref<eng::Animator> mouseAliveAnimator;
    eng::Ref<eng::GameObject> mouseFrozeGO;
    eng::Ref<eng::Animator> mouseFrozeAnimator;
    eng::Ref<eng::Collider> mouseFrozeCollider;
    eng::Ref<eng::GameObject> krisaZone1KillHeroGO;
    eng::Ref<eng::Transform> heroTransform;
    int actionInd = -1;
    bool rotateToHero = false;

    void start() override;
    void update() override;

    void killHero();
    void onHitFrozeMagic();
    void pressedMouseZamoroz();

  private:
    void showIce(int intPar, bool colliderOn);
    eng::Sequence strikeSequence();
};

}  // namespace gh
