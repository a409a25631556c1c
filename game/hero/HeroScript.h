#pragma once

#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/IdecHealthHero.h"
#include "game/portals/PortalTraveller.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

namespace gh {

class CameraAnimDeadScript;
class HeroMoveController;
class HeroTriggerScript;

// The house's hero in and out of play: where and how it enters (a waking, the saved place, or
// dead on arrival), the blows it takes, death seen from a falling camera, and the way back
// (at once, after a faint, or after energy is refilled). It also answers the trigger volumes
// the hero walks into and carries the hero through portals and jumps.
class HeroScript : public PortalTraveller, public IdecHealthHero {
  public:
    enum class JumpPortajEffect : int { none = 0, cameraZoomInOut = 1, camearFadeInOut = 2 };

    eng::TemplateRef cameraDeadPrefab;
    eng::Ref<eng::GameObject> cameraDeadGO;
    eng::TemplateRef wakeUpOnKillDementorPrefab;  // the faint waking
    eng::TemplateRef wakeUpOnStartPrefab;
    eng::Ref<eng::GameObject> cameraWakeUpGO;
    eng::Ref<eng::GameObject> currLocationGO;
    eng::Ref<eng::GameObject> spawnTransformAfterKillHero;
    std::vector<int> killHeroSounds{44, 172};
    eng::Ref<eng::Animator> heroCameraJumpPortalAnimator;
    eng::Ref<HeroTriggerScript> heroTrigger;

    // The scene's hero of the house (the console reaches it here).
    static inline eng::Ref<HeroScript> current;
    static constexpr int heroStartedState = 254;
    static constexpr int wakeSound = 1;
    static constexpr int afterFaintMonolog = 5;
    // Each half of the zoom: the camera dives in, the hero is moved, the camera comes out.
    static constexpr float jumpZoomHalf = 0.4f;

    void awake() override { current = this; }
    void start() override;
    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    // IdecHealthHero
    void decHeroEnergyOnDamageEnemy(decEnergyType type, eng::Transform* spawnPos) override;
    void decHeroEnergyOnDamageOther(decEnergyType type, eng::Transform* spawnPos) override;
    void decEnergyOnDementorTake(eng::Transform* spawnPos) override;

    void DamageHeroAndMoveTCell(eng::Transform* loockAtPos, eng::Transform* spawnTransform,
                                float delay, decEnergyType type);
    void afterEndStartWakeUpAnim();
    void afterEndWakeUpOnKillDementorAnim();
    void continueGameAfterEnergyOverListener(const std::string&, bool);

    // Portal jumps. A jump asked for while the hero is dead or already on its way is refused
    // (false): the first journey ends where it meant to, and a dead hero stays where the
    // blow put it until it wakes.
    bool jumpToPortal(eng::Transform* jumpTargetTransform, JumpPortajEffect jumpEffect);
    bool jumpToPortalCalcRot(eng::Transform* toJumpPoint, eng::Transform* fromJumpPoint,
                             JumpPortajEffect jumpEffect);
    void portalTriggerTouched(eng::Collider& other);
    bool isJumping() const { return jumping_; }

  private:
    eng::Sequence initOnStartHero();
    eng::Sequence endOfStartWaking();
    eng::Sequence scriptedAttack(eng::Ref<eng::Transform> spawn, float delay, decEnergyType type);
    eng::Sequence monologAfterFaint();
    eng::Sequence fireBlowLater();
    void enterFinalPortal();
    void takeBlow(decEnergyType type, eng::Transform* spawnPos);
    void dieOnArrival();
    void giveControl();
    void blowFeedback();
    CameraAnimDeadScript* makeDeadCamera();
    eng::GameObject* makeWaking(const eng::TemplateRef& t, const eng::Vec3& pos,
                                const eng::Quat& rot, void (HeroScript::*then)());
    void placeHero(const eng::Transform* at);
    eng::Quat heroYaw() const;
    HeroMoveController* hero() const;
    eng::Transform* startSpawnPoint() const;
    eng::Transform* cameraK1SpawnPoint() const;
    void runTriggerType(HeroTriggerScript& t);
    void runTriggerTag(eng::Collider& other);
    void afterContinueWaking();
    bool mayJump(const eng::Transform* target, const char* what) const;
    void startZoom();
    void endZoom();
    eng::Sequence zoomJump(eng::Ref<eng::Transform> to);
    eng::Sequence zoomJumpCalcRot(eng::Ref<eng::Transform> to, eng::Quat from);
    eng::Sequence calcRotNextFrame(eng::Ref<eng::Transform> to, eng::Quat from);

    bool jumping_ = false;
    bool controlBeforeJump_ = true;
};

}  // namespace gh
