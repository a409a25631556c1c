/*
 * Moves the hero's body in physics steps and turns his view in frames, both on one rig. A physics
 * step records the position, applies input and casts the hand ray while the hero has control, then
 * probes the ground and sets the walking animation's rate. A frame follows one finger and turns
 * the yaw and pitch containers, and the next moveStep passes that yaw to the body. The spawn
 * methods bring body, containers, saved position and speed measurement to the new place together.
 * The start guide is advanced from the turning and the walking code.
 */
#include "game/hero/HeroMoveController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameSettings.h"
#include "game/core/IEnergyModel.h"
#include "game/core/Seam.h"
#include "game/hero/HeroUi.h"
#include "game/interaction/LocationManager.h"
#include "game/interaction/TouchListener.h"

namespace gh {

namespace {

struct BodyShape {
    eng::Vec3 center;
    float height, radius;
};
// With the height centred on `center`, both shapes end at y = -0.5 (0.4 - 0.9 and -0.25 - 0.25),
// so a change of form keeps the foot level. Change centre and height together to preserve this.
constexpr BodyShape colliderToBasic{{0, 0.4f, 0}, 1.8f, 0.3f};
constexpr BodyShape colliderToMouse{{0, -0.25f, 0}, 0.5f, 0.2f};

LocationManager* location() {
    return LocationManager::Instance.get();
}

bool controlModeHero() {
    const LocationManager* lm = location();
    return lm && lm->isControlModeHero();
}

}  // namespace

// The space name ends the key, so each game space keeps its own position. The current space must
// be set before a save or load, and a change of this format would leave existing saves unread.
std::string HeroMoveController::posKey(const char* axis) {
    return std::string("posHero") + axis + GameSettings::getCurrSpaceName();
}

// Level 0 is full energy and the fastest; speed falls as the level rises. A level outside 0 to 4
// walks at 3.0, the same as level 1.
float HeroMoveController::speedForEnergyLevel(int level) {
    switch (level) {
        case 0:
            return 3.2f;
        case 1:
            return 3.0f;
        case 2:
            return 2.7f;
        case 3:
            return 2.3f;
        case 4:
            return 2.0f;
        default:
            return 3.0f;
    }
}

float HeroMoveController::speed() const {
    // Without an energy model the hero is at full energy.
    int level = 0;
    if (Seam<IEnergyModel>::attached())
        if (const IEnergyModel* e = Seam<IEnergyModel>::get("energyLevel"))
            level = e->energyLevel();
    float s = speedForEnergyLevel(level);
    const LocationManager* lm = location();
    // The mouse form scales whatever the energy level gives: at full energy 3.2 * 1.5 = 4.8.
    if (lm && lm->isEqualGameControlType(LocationManager::GameControlType::mouse))
        s *= mouseSpeedMult;
    return s;
}

// The match is exact and case-sensitive; an unknown or empty tag counts as type 0, which is also a
// valid index for the step sounds.
int HeroMoveController::floorTypeOfTag(const std::string& tag) {
    if (tag == "floorDerev") return 3;
    if (tag == "floorKamen") return 2;
    if (tag == "floorMetall") return 1;
    return 0;
}

void HeroMoveController::awake() {
    current = this;
    body_ = getComponent<eng::Rigidbody>();
    if (!body_) eng::log::error("HeroMoveController on '{}': the hero has no Rigidbody", name());
    if (!posContGO || !rotateContYGO || !rotateContXGO)
        eng::log::error("HeroMoveController on '{}': the rig's containers are not all set", name());
    // Both ends of the speed measurement start at the same point, so the first reading is not a
    // jump from the origin.
    prevPos = currPos = transform().position();
}

void HeroMoveController::start() {
    // The hand ray must pass through the hero's own layer, or his body could block what the
    // crosshair rests on. The ground rays do not use this mask.
    layerMask =
        eng::Layers::everything() & ~eng::Layers::mask({"ignoreNavMesh", "Ignore Raycast", "hero",
                                                        "heroPortalActivateCollider"});
    targetRotShift = eng::Vec2{0.0f};
    fingerIdMove = -1;
    meter_ = startSequence(speedMeter());
}

// Sequences end when the object is deactivated; the meter runs as long as the hero exists.
void HeroMoveController::onEnable() {
    // The first meter is launched by start(), so an enable before that must not launch another;
    // the running() test likewise prevents two meters at once.
    if (started() && !meter_.running()) meter_ = startSequence(speedMeter());
}

void HeroMoveController::onDisable() {
    mayDamageEffect = true;  // a shake cut short by deactivation must not block the next
}

// Measures the distance from prevPos, which saveStep() stored at the beginning of the same physics
// step, to where the body ended up. currSpeed is therefore distance per step, not per second:
// walking at 3.2 with a step of 0.02 s gives 0.064.
eng::Sequence HeroMoveController::speedMeter() {
    for (;;) {
        co_await eng::nextPhysicsStep();
        currPos = transform().position();
        currSpeed = glm::distance(currPos, prevPos);
    }
}

// ---- physics steps

void HeroMoveController::fixedUpdate() {
    // Must come first: it stores the starting point of this step, against which speedMeter()
    // measures the movement.
    saveStep();
    if (controlModeHero()) {
        moveStep();
        handRay();
    }
    // Runs after moveStep(), so the velocity test there uses the ground found in the previous
    // step. It also runs without player control, which keeps isGrounded and floorType current.
    groundRays();
    const float s = speed();
    // The ratio of real to nominal speed, so the legs match the ground covered: 0.064 / 3.2 / 0.02
    // = 1, and a hero pushing against a wall gets a value near 0. currSpeed still holds the last
    // completed measurement here.
    heroGoAnimMult = s > 0 ? currSpeed / s / eng::Time::fixedDeltaTime() : 0;
    if (eng::Animator* a = heroGoAnimator.get()) a->setFloat("sppedMult", heroGoAnimMult);
}

void HeroMoveController::saveStep() {
    // Set before the early return, because the speed is also measured while the hero is dead or
    // his saved place is frozen.
    prevPos = transform().position();
    const LocationManager* lm = location();
    if (!lm || !lm->IsHeroAlive() || savedPositionKept) return;
    // The counter runs from 0 to 29, and the step that finds it at 29 saves, so one step in 30
    // writes the position. Steps with a dead hero do not count.
    if (savePosInc == savePeriod - 1) {
        savePosInc = 0;
        savePosition();
    } else {
        ++savePosInc;
    }
}

void HeroMoveController::moveStep() {
    if (!posContGO || !rotateContYGO || !body_) return;
    // The container is moved to the body by hand, so the view follows the walk.
    posContGO->transform().setPosition(transform().position());
    const eng::Quat yaw = rotateContYGO->transform().rotation();
    // The view decides the heading: look() turns the yaw container, and the body takes that
    // rotation here.
    body_->setRotation(yaw);

    const eng::Vec2 j = heroUi::inputVector();
    const float h = j.x + eng::Input::getAxis("Horizontal");
    const float v = j.y + eng::Input::getAxis("Vertical");
    const float s = speed();
    const eng::Vec3 vel = body_->velocity();
    // On foot, forward input drives z and the body's own y speed is kept, so falling goes on; the
    // turn by yaw leaves y unchanged. On a ladder, forward input drives y instead and the hero
    // climbs.
    locVel = isLestnicaMove ? eng::Vec3{h * s, v * s, vel.z} : eng::Vec3{h * s, vel.y, v * s};
    // In the air the body keeps what physics gives it.
    if (isGrounded) body_->setVelocity(yaw * locVel);
    testMoveGuide();
}

void HeroMoveController::handRay() {
    eng::Camera* cam = mainCamera ? mainCamera.get() : eng::Camera::main();
    // With the camera off nothing is reported, and InfoLuchHand keeps its last value.
    if (!cam || !cam->isActiveAndEnabled()) return;
    const eng::Vec2 centre{static_cast<float>(eng::Screen::width() / 2),
                           static_cast<float>(eng::Screen::height() / 2)};
    eng::RaycastHit hit;
    // Trigger colliders count as hits here, unlike in groundRays(), so a touchable object may be a
    // mere trigger.
    const bool got = eng::Physics::raycast(cam->screenPointToRay(centre), hit, handRayLength,
                                           layerMask, eng::QueryTriggers::Collide);
    // A miss clears the stored hit, so no reader finds an object the hero has turned away from.
    InfoLuchHand = got ? hit : eng::RaycastHit{};
    eng::GameObject* go = got ? hit.gameObject() : nullptr;
    TouchListener* target = go ? go->getComponent<TouchListener>() : nullptr;
    // Called on a miss too, and for objects without a TouchListener, with a null target, so the
    // HUD learns that the crosshair has left its object.
    heroUi::listenForHandRay3d(target ? go->name : std::string(), target);
}

// Casts one ray straight down and four leaning outwards by 0.2 to 1, about 11 degrees, so a hero
// at an edge still counts as standing. At length 1.2 a leaning ray reaches about 0.24 sideways and
// 1.18 down. One hit is enough.
void HeroMoveController::groundRays() {
    static const eng::Vec3 down{0, -1, 0};
    static const eng::Vec3 dirs[] = {down, down + eng::Vec3{0.2f, 0, 0},
                                     down - eng::Vec3{0.2f, 0, 0}, down + eng::Vec3{0, 0, 0.2f},
                                     down - eng::Vec3{0, 0, 0.2f}};
    isGrounded = false;
    const eng::Vec3 origin = transform().position();
    for (const eng::Vec3& d : dirs) {
        eng::RaycastHit hit;
        if (!eng::Physics::raycast(origin, glm::normalize(d), hit, groundRayLength,
                                   eng::Layers::defaultRaycastMask(), eng::QueryTriggers::Ignore))
            continue;
        isGrounded = true;
        const eng::GameObject* go = hit.gameObject();
        // The last ray that hits decides, so a leaning ray can override the central one. With no
        // hit, the type of the last floor is kept.
        floorType = go ? floorTypeOfTag(go->tag) : 0;
    }
}

// ---- look

void HeroMoveController::update() {
    look();
}

void HeroMoveController::look() {
    const int n = eng::Input::touchCount();
    const bool heroMode = controlModeHero();
    // Only a touch that begins off the UI can become the look finger, and it stays so until it
    // ends, even if it later slides over a button. With hero control the first such touch wins;
    // without it the loop runs on and the last one does.
    if (fingerIdMove == -1) {
        for (int i = 0; i < n; ++i) {
            const eng::Touch t = eng::Input::getTouch(i);
            if (t.phase != eng::TouchPhase::Began || eng::EventSystem::isPointerOverUI(t.fingerId))
                continue;
            fingerIdMove = t.fingerId;
            if (heroMode) break;
        }
        if (fingerIdMove == -1) return;
    }
    if (n == 0) return;
    // Release is handled before the control test, so a finger lifted while the hero has no control
    // does not stay claimed.
    for (int i = 0; i < n; ++i) {
        const eng::Touch t = eng::Input::getTouch(i);
        if (t.fingerId == fingerIdMove && t.phase == eng::TouchPhase::Ended) fingerIdMove = -1;
    }
    if (!heroMode) return;
    for (int i = 0; i < n; ++i) {
        const eng::Touch t = eng::Input::getTouch(i);
        if (t.fingerId != fingerIdMove || t.phase != eng::TouchPhase::Moved) continue;
        const GameSettings* gs = GameSettings::Instance.get();
        const float screenK = gs ? gs->screenK : 1.0f;
        const float sensitivity = gs ? gs->sensitivityControl : 2.0f;
        eng::Vec2 v = t.deltaPosition * screenK / 3.0f;
        const float len = glm::length(v);
        // Shortens the vector as a whole, so a fast swipe keeps its direction. With screenK 1, a
        // drag of 120 pixels becomes 40 and is cut to 30; a sensitivity of 2 then asks for 60
        // degrees.
        if (len > lookCap) v *= lookCap / len;
        // The axes cross over: a sideways drag turns about y, an upward one about x. The minus
        // makes an upward drag lower the pitch, which means looking up.
        targetRotShift.y = v.x * sensitivity;
        targetRotShift.x = -(v.y * sensitivity);
        rotateCamera();
        break;
    }
}

void HeroMoveController::rotateCamera() {
    if (!rotateContYGO || !rotateContXGO) return;
    eng::Transform& yawT = rotateContYGO->transform();
    eng::Transform& pitchT = rotateContXGO->transform();
    float p = eng::math::eulerAngles(pitchT.rotation()).x + targetRotShift.x;
    const float y = eng::math::eulerAngles(yawT.rotation()).y + targetRotShift.y;
    // The limits hold for the pitch as an angle: however far one step goes, the view stops
    // at `limitUp` (looking up) or `limitDown` (looking down).
    float signedPitch = eng::math::wrap360(p);
    if (signedPitch > 180) signedPitch -= 360;
    // In signed degrees the default limits 300 and 60 become -60 and 60, one unbroken range. A
    // pitch of 290 turns into -70, is clamped to -60 and goes back to 300 below; 350 turns into
    // -10 and passes unchanged.
    signedPitch = std::clamp(signedPitch, limitUp - 360, limitDown);
    p = signedPitch < 0 ? signedPitch + 360 : signedPitch;
    targetRot = eng::Vec2{p, y};

    // Each call covers only a part of the requested turn: a frame of 1/60 s gives k = 1/3, so a
    // request of 60 degrees turns the view by about 20. The next call sets out from the rotation
    // reached, so the rest is not carried over.
    const float k = eng::Time::deltaTime() * 20;
    yawT.setRotation(eng::math::slerp(yawT.rotation(), eng::math::euler(0, targetRot.y, 0), k));
    // The pitch container's rotation includes the yaw, so it takes the yaw just reached, not the
    // target; otherwise the two containers would point apart.
    const float newYaw = eng::math::eulerAngles(yawT.rotation()).y;
    pitchT.setRotation(
        eng::math::slerp(pitchT.rotation(), eng::math::euler(targetRot.x, newYaw, 0), k));
    testRotateGuide();
}

// Drops the current drag. A finger still on the screen is not picked up again, since look() claims
// only touches that have just begun; the player must lift it and press anew.
void HeroMoveController::resetControlFinger() {
    targetRotShift = eng::Vec2{0.0f};
    fingerIdMove = -1;
}

void HeroMoveController::resetVelocity() {
    if (body_) body_->setVelocity(eng::Vec3{0.0f});
}

// ---- start guide

void HeroMoveController::startGuideOnStart(std::function<void()> onComplete) {
    // The callback runs when the move stage is completed, after the rotate stage; a second call
    // before that replaces it and begins again at the rotate stage.
    OnGuideComplete = std::move(onComplete);
    startGuideState = StartGuideState::rotate;
    heroUi::showGuideOnStartRotate();
    if (rotateContYGO) guideHeroStartRot = rotateContYGO->transform().rotation();
}

void HeroMoveController::testRotateGuide() {
    if (startGuideState != StartGuideState::rotate || !rotateContYGO) return;
    // Compares the start and present directions, not the total turning: 50 degrees out and back
    // counts as 0. More than 60 is needed by default.
    if (eng::math::angle(guideHeroStartRot, rotateContYGO->transform().rotation()) <=
        angleToCompleteRotateGuide)
        return;
    resetControlFinger();
    heroUi::hideGuideOnStartRotate();
    heroUi::showGuideOnStartMove();
    startGuideState = StartGuideState::move;
    // Taken only now, so distance walked during the rotate stage does not count towards the move
    // stage.
    guideHeroStartPos = transform().position();
}

void HeroMoveController::testMoveGuide() {
    if (startGuideState != StartGuideState::move) return;
    if (glm::distance(guideHeroStartPos, transform().position()) <= distanceToCompleteMoveGuide)
        return;
    heroUi::hideGuideOnStartMove();
    startGuideState = StartGuideState::none;
    // State and callback are cleared before the call, so the callback may itself start a new guide
    // without having it wiped afterwards. The explicit null is needed because a moved-from
    // std::function has no specified content.
    auto done = std::move(OnGuideComplete);
    OnGuideComplete = nullptr;
    if (done) done();
}

// ---- placing

void HeroMoveController::savePosition() {
    if (!savedPositionKept) writePosition(transform().position());
}

// Does not test savedPositionKept, because keepSavedPosition() writes through here after raising
// the flag. Ordinary saves must go through savePosition().
void HeroMoveController::writePosition(const eng::Vec3& p) {
    posHeroX = p.x;
    posHeroY = p.y;
    posHeroZ = p.z;
    eng::Prefs& prefs = eng::Prefs::instance();
    prefs.setFloat(posKey("X"), p.x);
    prefs.setFloat(posKey("Y"), p.y);
    prefs.setFloat(posKey("Z"), p.z);
}

void HeroMoveController::keepSavedPosition(const eng::Vec3& pos) {
    // Nothing in this class lowers the flag again, so later spawns and teleports move the hero but
    // leave the stored place alone.
    savedPositionKept = true;
    writePosition(pos);
}

void HeroMoveController::placeAt(const eng::Vec3& pos) {
    transform().setPosition(pos);
    // moveStep() moves the container only under hero control, so without this line the view would
    // stay behind after a spawn during a cutscene.
    if (posContGO) posContGO->transform().setPosition(pos);
}

void HeroMoveController::setPitchLevel(float yaw) {
    if (!rotateContXGO) return;
    eng::Transform& pitchT = rotateContXGO->transform();
    // The quaternion's x taken as degrees: within a degree of level.
    pitchT.setRotation(eng::math::euler(pitchT.rotation().x, yaw, 0));
}

void HeroMoveController::spawnOnPosition(const eng::Vec3& spawnPosition,
                                         const eng::Quat& spawnRotation) {
    placeAt(spawnPosition);
    // Nothing brakes the body while the player has no control: a spawn starts at rest.
    resetVelocity();
    // Only the heading of the spawn point is used; its tilt is dropped, so the hero looks out
    // level.
    const float yaw = eng::math::eulerAngles(spawnRotation).y;
    if (rotateContYGO) rotateContYGO->transform().setRotation(eng::math::euler(0, yaw, 0));
    setPitchLevel(yaw);
    heroUi::resetJoystick();
    savePosition();
    // Moves both ends of the speed measurement along, so the jump is not read as walking speed.
    prevPos = currPos = spawnPosition;
}

void HeroMoveController::spawnOnPositionCalcRot(const eng::Vec3& spawnPosition,
                                                const eng::Quat& toPointRot,
                                                const eng::Quat& fromPointRot) {
    placeAt(spawnPosition);
    float yaw = 0;
    if (rotateContYGO) {
        eng::Transform& yawT = rotateContYGO->transform();
        // Turns the view by the difference between the two headings: from 90 and to 30 give 60, so
        // a hero facing 10 comes out facing 70. Unlike spawnOnPosition(), this keeps the body's
        // velocity.
        const float turn =
            eng::math::eulerAngles(fromPointRot).y - eng::math::eulerAngles(toPointRot).y;
        yawT.rotate(eng::Vec3{0, turn, 0});
        yaw = eng::math::eulerAngles(yawT.rotation()).y;
    }
    setPitchLevel(yaw);
    heroUi::resetJoystick();
    savePosition();
    prevPos = currPos = spawnPosition;
}

// A key never saved reads as 0, so an unsaved space puts the hero at the origin. The heading is
// not stored: the identity rotation makes him face yaw 0 after a load.
void HeroMoveController::jumpOnSavedPosOnLoadGame() {
    const eng::Prefs& prefs = eng::Prefs::instance();
    posHeroX = prefs.getFloat(posKey("X"), 0);
    posHeroY = prefs.getFloat(posKey("Y"), 0);
    posHeroZ = prefs.getFloat(posKey("Z"), 0);
    spawnOnPosition(eng::Vec3{posHeroX, posHeroY, posHeroZ}, eng::Quat{1, 0, 0, 0});
}

// Keeps velocity, joystick and look finger, so the hero can walk on through the portal. The two
// portal transforms are not used, and posContGO is left for moveStep() to bring along.
void HeroMoveController::Teleport1(eng::Transform*, eng::Transform*, const eng::Vec3& pos,
                                   const eng::Quat& rot) {
    transform().setPosition(pos);
    savePosition();
    prevPos = currPos = pos;
    const eng::Quat yaw = eng::math::euler(0, eng::math::eulerAngles(rot).y, 0);
    transform().setRotation(yaw);
    // The pitch container turns with its parent, so the pitch is kept.
    if (rotateContYGO) rotateContYGO->transform().setRotation(yaw);
}

// ---- shapes, ladder and effects

void HeroMoveController::setLestnicaState(bool state) {
    isLestnicaMove = state;
    // Gravity is off on the ladder, or the hero would be pulled down whenever the player stops
    // climbing. moveStep() reads the same state to turn forward input into climbing.
    if (body_) body_->setUseGravity(!state);
}

void HeroMoveController::setShape(bool mouse) {
    eng::CapsuleCollider* c = upStateCollider.get();
    if (!c) return;
    const BodyShape& s = mouse ? colliderToMouse : colliderToBasic;
    c->setCenter(s.center);
    c->setHeight(s.height);
    c->setRadius(s.radius);
}

// The four setControlTo methods send intPar 1 to 4, numbers the animator's transitions must agree
// with. The collider changes at once in all four, without waiting for the animation.
void HeroMoveController::setControlToMouse() {
    if (sitUpAnimator) sitUpAnimator->setInteger("intPar", 1);
    setShape(true);
}

void HeroMoveController::setControlToBasic() {
    if (sitUpAnimator) sitUpAnimator->setInteger("intPar", 2);
    setShape(false);
}

void HeroMoveController::setControlToMouseFast() {
    if (sitUpAnimator) sitUpAnimator->setInteger("intPar", 3);
    setShape(true);
}

void HeroMoveController::setControlToBasicFast() {
    if (sitUpAnimator) sitUpAnimator->setInteger("intPar", 4);
    setShape(false);
}

void HeroMoveController::heroEneterCantUpZone() {
    heroUi::showMouseMagicCantUp();
    // Only records that standing up is barred. setControlToBasic() does not test it, so a caller
    // must ask HeroCanUp() first.
    heroCanUp = false;
}

void HeroMoveController::heroExitCantUpZone() {
    heroUi::hideMouseMagicCantUp();
    heroCanUp = true;
}

void HeroMoveController::setGoAnimationEnergyLevel(int animatorState) {
    if (heroGoAnimator) heroGoAnimator->setInteger("currHealthLevel", animatorState);
}

// One shake at a time: calls during the 0.6 s of a running shake are dropped, not queued.
// endDamageEffect() returns the animator to 0 and opens the gate again.
void HeroMoveController::showCameraDamageEffect() {
    if (!mayDamageEffect) return;
    mayDamageEffect = false;
    if (damageAnimator) damageAnimator->setInteger("intPar", eng::Random::range(1, 3));
    startSequence(endDamageEffect());
}

eng::Sequence HeroMoveController::endDamageEffect() {
    co_await eng::seconds(0.6f);
    if (damageAnimator) damageAnimator->setInteger("intPar", 0);
    mayDamageEffect = true;
}

void HeroMoveController::frozeMagicFire() {
    if (!frozeMagicPrefab) {
        eng::log::error("HeroMoveController on '{}': no freezing ball template", name());
        return;
    }
    // Without a set starting point the ball leaves from the hero's own position and rotation.
    const eng::Transform& from = fireStartPointGO ? fireStartPointGO->transform() : transform();
    eng::instantiate(frozeMagicPrefab, from.position(), from.rotation());
}

}  // namespace gh
