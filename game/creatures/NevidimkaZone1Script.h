#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

namespace gh {

// The invisible one of zone 1: seen only through the mask, it strikes a hero in its kill
// volume; the freezing ball turns it to ice, and the ice can be broken.
class NevidimkaZone1Script : public eng::Component {
  public:
    eng::Ref<eng::Transform> targetLockAtPoint, spawnHeroPosAfterKill;
    eng::Ref<eng::GameObject> nevidimkaInGO;
    eng::Ref<eng::Animator> nevidimkaAnimator;
    eng::Ref<eng::GameObject> nevidimkaLedGO;
    eng::Ref<eng::Animator> nevidimkaLedAnimator;
    eng::Ref<eng::GameObject> nevidimkaKillHeroTriggerGO, nividimkaColliderGO;
    // What of it is seen: shown only while the mask is on.
    eng::Ref<eng::GameObject> nevidimkaMesh;
    eng::Ref<eng::Transform> heroTransform;
    int actionID = 0;
    int actionInd = -1;
    int actionIndOnRazbilKirka = -1;
    bool needHide = true;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    bool wantsFrameCalls() const override { return false; }

    void killHero();
    void onHitFrozeMagic();
    void pressedMe();
    void maskaOdel(const std::string& name, bool isHeroMadeEvent);
    void maskaSnyal(const std::string& name, bool isHeroMadeEvent);

  private:
    void setIce(int intPar);
    eng::Sequence strikeSequence();
};

}  // namespace gh
