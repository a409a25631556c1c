#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"

namespace eng {
class Animator;
class Collider;
class Transform;
}  // namespace eng

namespace gh {

// The many-faced guardian of zone 0: it stands at its passage and strikes a hero in its kill
// volume; the freezing ball turns it to ice, and the ice can be broken.
class MnogolikZone0Script : public eng::Component {
  public:
    eng::Ref<eng::Transform> spawnHeroPosAfterKill;
    eng::Ref<eng::GameObject> aliveGO;
    eng::Ref<eng::Animator> aliveAnimator;
    eng::Ref<eng::GameObject> frozeGO;
    eng::Ref<eng::Animator> frozeAnimator;
    eng::Ref<eng::Collider> frozeCollider;
    eng::Ref<eng::GameObject> killHeroTriggerGO, rikHeroTriggerGO;
    // The hero it keeps facing; the house's hero when empty.
    eng::Ref<eng::Transform> heroTransform;
    int actionIndFroze = -1;
    int actionIndRazbil = -1;
    int actionID = 0;
    std::vector<int> rikSounds{357, 358, 359, 360};
    std::vector<int> atakaSounds{361, 362, 363};
    bool rotateToHero = true;

    void start() override;
    void update() override;

    void killHero();
    void playSoundRik();
    void onHitFrozeMagic();
    void pressedZamoroz();

  private:
    void showIce(int intPar, bool colliderOn);
    void setVolumes(bool on);
    eng::Sequence strikeSequence();
};

}  // namespace gh
