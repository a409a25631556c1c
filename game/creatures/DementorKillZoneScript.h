#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

namespace gh {

// A dementor's inner volume, whose entry kills an unprotected hero; it also drives the
// dementor's animator and turns its body towards the hero.
class DementorKillZoneScript : public eng::Component {
  public:
    enum : int { heroOutside = 0, heroInDrainZone = 1, heroInKillZone = 2 };
    enum : int { idle = 1, killing = 2, calm = 3, attacking = 4 };

    eng::Ref<eng::Transform> targetLockAtPoint, spawnHeroPosAfterKill;
    eng::Ref<eng::Animator> myAnimator;
    eng::Ref<eng::Transform> dementorSkinGoToRotate;
    // The hero, faced while the dementor is roused.
    eng::Ref<eng::Transform> heroTransform;
    eng::Quat demRotOnStart{1, 0, 0, 0};
    int heroState = heroOutside;
    int dementorState = idle;
    int dementorInd = 0;
    eng::Ref<eng::GameObject> soundDecHealthGO;
    std::vector<int> sawHeroSoundind{366, 367, 368};
    int monologIndAfterSpawn = 0;

    static constexpr int monologMantleFirstTime = 73;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void heroEnterDecHealthTrigger();
    void heroExitDecHealthTrigger();
    void mantiyaOdel(const std::string& name, bool isHeroMadeEvent);
    void mantiyaSnyal(const std::string& name, bool isHeroMadeEvent);

  private:
    void setState(int s);
    void attack();
    void kill();
    void showDrainSound(bool on);
    eng::Sequence afterKill();
};

}  // namespace gh
