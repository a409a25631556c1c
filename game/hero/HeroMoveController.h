#pragma once

#include <functional>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/IHeroMoveController.h"

namespace eng {
class Animator;
class Camera;
class CapsuleCollider;
class Rigidbody;
}  // namespace eng

namespace gh {

// The first-person hero: walks its body by the joystick and the key axes, turns the view by
// one finger dragged over the free screen, casts the hand ray that tells the HUD what the
// crosshair rests on, knows the floor under it and keeps its position saved.
class HeroMoveController : public eng::Component, public IHeroMoveController {
  public:
    enum class StartGuideState : int { none = 0, rotate = 1, move = 2 };

    // The scene's hero (LocationManager.heroController is the scene's own reference).
    static inline eng::Ref<HeroMoveController> current;
    static constexpr float mouseSpeedMult = 1.5f;
    static constexpr float handRayLength = 2.5f;
    static constexpr float groundRayLength = 1.2f;
    static constexpr float lookCap = 30;   // per-frame look change, before the sensitivity
    static constexpr int savePeriod = 30;  // physics steps between position saves

    // The rig, set in the scene.
    eng::Ref<eng::GameObject> posContGO;
    eng::Ref<eng::GameObject> rotateContYGO;
    eng::Ref<eng::GameObject> rotateContXGO;
    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<eng::Animator> sitUpAnimator;
    eng::Ref<eng::CapsuleCollider> upStateCollider;
    eng::Ref<eng::Animator> heroGoAnimator;
    eng::Ref<eng::Animator> damageAnimator;
    eng::Ref<eng::GameObject> fireStartPointGO;
    eng::TemplateRef frozeMagicPrefab;

    eng::Vec3 prevPos{0.0f}, currPos{0.0f};
    float currSpeed = 0;
    float posHeroX = 0, posHeroY = 0, posHeroZ = 0;
    int savePosInc = 0;
    bool savedPositionKept = false;  // the game is won: the saved place no longer follows him
    eng::LayerMask layerMask = eng::Layers::defaultRaycastMask();
    eng::Vec2 targetRotShift{0.0f};  // x pitch, y yaw
    eng::Vec2 targetRot{0.0f};
    int fingerIdMove = -1;
    float limitUp = 300;
    float limitDown = 60;
    eng::RaycastHit InfoLuchHand;
    bool isLestnicaMove = false;
    eng::Vec3 locVel{0.0f};
    bool heroCanUp = true;
    bool isGrounded = true;
    int floorType = 0;  // 0 other, 1 metal, 2 stone, 3 wood
    float heroGoAnimMult = 0;
    bool mayDamageEffect = true;
    StartGuideState startGuideState = StartGuideState::none;
    eng::Quat guideHeroStartRot{1, 0, 0, 0};
    eng::Vec3 guideHeroStartPos{0.0f};
    std::function<void()> OnGuideComplete;
    float angleToCompleteRotateGuide = 60;
    float distanceToCompleteMoveGuide = 1;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onEnable() override;
    void onDisable() override;

    void jumpOnSavedPosOnLoadGame();
    void spawnOnPosition(const eng::Vec3& spawnPosition, const eng::Quat& spawnRotation);
    void spawnOnPositionCalcRot(const eng::Vec3& spawnPosition, const eng::Quat& toPointRot,
                                const eng::Quat& fromPointRot);
    void Teleport1(eng::Transform* fromPortal, eng::Transform* toPortal, const eng::Vec3& pos,
                   const eng::Quat& rot);
    void resetControlFinger();
    void resetVelocity();
    // Saves `pos` as the hero's place and keeps it there while he goes on standing elsewhere.
    void keepSavedPosition(const eng::Vec3& pos);
    void rotateCamera();
    void setLestnicaState(bool state);

    void setControlToMouse() override;
    void setControlToBasic() override;
    void setControlToMouseFast() override;
    void setControlToBasicFast() override;

    bool HeroCanUp() const { return heroCanUp; }
    void heroEneterCantUpZone();
    void heroExitCantUpZone();
    void setGoAnimationEnergyLevel(int animatorState);
    void showCameraDamageEffect();
    void frozeMagicFire();
    void startGuideOnStart(std::function<void()> onComplete);

    // Walking speed from the energy level and the control type, units per second.
    float speed() const;
    static float speedForEnergyLevel(int level);
    // The tag of a floor as `floorType`.
    static int floorTypeOfTag(const std::string& tag);
    eng::Rigidbody* body() const { return body_.get(); }
    // The saved position keys of the current game space.
    static std::string posKey(const char* axis);

  private:
    void saveStep();
    void moveStep();
    void handRay();
    void groundRays();
    void look();
    void testRotateGuide();
    void testMoveGuide();
    void savePosition();
    void writePosition(const eng::Vec3& p);
    void placeAt(const eng::Vec3& pos);
    void setPitchLevel(float yaw);
    void setShape(bool mouse);
    eng::Sequence speedMeter();
    eng::Sequence endDamageEffect();

    eng::Ref<eng::Rigidbody> body_;
    eng::SequenceHandle meter_;
};

}  // namespace gh
