#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

namespace gh {

// The atronah of zone 1: it cannot be frozen; it strikes a hero without the mantle in its
// kill volume and dies to the pickaxe or the flamethrower.
class AtrohahZone1Script : public eng::Component {
  public:
    eng::Ref<eng::Transform> targetLockAtPoint, spawnHeroPosAfterKill;
    eng::Ref<eng::Animator> atronahAnimator;
    // 1 alive, 2 dead.
    int actionID = 0;
    bool mayKillKirka = false;
    int actionInd = -1;

    static constexpr int kirka2 = 36;

    void start() override;
    bool wantsFrameCalls() const override { return false; }

    void killHero();
    void pressedMe();
    void killAtronah(bool isKillByKirka);

  private:
    void setIntPar(int v);
    eng::Sequence strikeSequence();
    eng::Sequence killByKirka();
    bool dying_ = false;
};

}  // namespace gh
