/*
 * Publishes the hero's components to the engine's type registry under string names, with the data
 * fields and methods that can be reached by name. A component entry chains its fields and ops onto
 * the call that names the type, and each of them pairs a string with a pointer to a member. Two
 * enums are listed with their names and numbers, and the camera's field of view is added to the
 * properties an animation can drive. Lookups by name can find these entries only after the
 * function has run.
 */
#include "engine/anim/AnimProperties.h"
#include "engine/anim/Animator.h"
#include "engine/content/Callback.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/hero/CameraAnimDeadScript.h"
#include "game/hero/CameraResize.h"
#include "game/hero/ContinueIfHeroSaved.h"
#include "game/hero/DirectionCollider.h"
#include "game/hero/DirectionColliderTrigger.h"
#include "game/hero/HeroGoAnimatorScript.h"
#include "game/hero/HeroMoveController.h"
#include "game/hero/HeroScript.h"
#include "game/hero/HeroScript3.h"
#include "game/hero/HeroSpawnPoints.h"
#include "game/hero/HeroTriggerScript.h"
#include "game/hero/IndexScript.h"
#include "game/hero/MainCameraHeroScript.h"
#include "game/hero/WakeUpAnimScript.h"

namespace gh {

// A plain function with no static registrar behind it: including or linking this code registers
// nothing until somebody calls it.
void registerHeroTypes() {
    // The reference matters: without it, auto would deduce a value type, and the entries below
    // would not go into the shared registry.
    auto& r = eng::TypeRegistry::instance();
    using H = HeroMoveController;
    // The enum gets its own entry, qualified by its class name, so that another class can have a
    // nested enum called StartGuideState without a clash of strings.
    r.enumeration<H::StartGuideState>("HeroMoveController.StartGuideState",
                                      {{"none", 0}, {"rotate", 1}, {"move", 2}});
    // The strings are literals separate from the members they stand beside. Renaming a member
    // breaks the pointer at compile time but leaves the string as it was, and a typing slip in a
    // string compiles without complaint. Unusual spellings such as heroEneterCantUpZone are
    // therefore part of the registered name and have to stay the same wherever the name is used.
    r.component<H>("HeroMoveController")
        .field("posContGO", &H::posContGO)
        .field("rotateContYGO", &H::rotateContYGO)
        .field("rotateContXGO", &H::rotateContXGO)
        .field("mainCamera", &H::mainCamera)
        .field("sitUpAnimator", &H::sitUpAnimator)
        .field("upStateCollider", &H::upStateCollider)
        .field("heroGoAnimator", &H::heroGoAnimator)
        .field("damageAnimator", &H::damageAnimator)
        .field("fireStartPointGO", &H::fireStartPointGO)
        .field("frozeMagicPrefab", &H::frozeMagicPrefab)
        .field("limitUp", &H::limitUp)
        .field("limitDown", &H::limitDown)
        .field("heroCanUp", &H::heroCanUp)
        .field("angleToCompleteRotateGuide", &H::angleToCompleteRotateGuide)
        .field("distanceToCompleteMoveGuide", &H::distanceToCompleteMoveGuide)
        .op("jumpOnSavedPosOnLoadGame", &H::jumpOnSavedPosOnLoadGame)
        .op("resetControlFinger", &H::resetControlFinger)
        .op("resetVelocity", &H::resetVelocity)
        .op("setLestnicaState", &H::setLestnicaState)
        .op("setControlToMouse", &H::setControlToMouse)
        .op("setControlToBasic", &H::setControlToBasic)
        .op("setControlToMouseFast", &H::setControlToMouseFast)
        .op("setControlToBasicFast", &H::setControlToBasicFast)
        .op("heroEneterCantUpZone", &H::heroEneterCantUpZone)
        .op("heroExitCantUpZone", &H::heroExitCantUpZone)
        .op("setGoAnimationEnergyLevel", &H::setGoAnimationEnergyLevel)
        .op("showCameraDamageEffect", &H::showCameraDamageEffect)
        .op("frozeMagicFire", &H::frozeMagicFire);

    // The five sound fields are registered singly, so a further one would need its own line here
    // before it could be set by name.
    r.component<HeroGoAnimatorScript>("HeroGoAnimatorScript")
        .field("heroMoveCobtrollerComp", &HeroGoAnimatorScript::heroMoveCobtrollerComp)
        .field("soundsAr0", &HeroGoAnimatorScript::soundsAr0)
        .field("soundsAr1", &HeroGoAnimatorScript::soundsAr1)
        .field("soundsAr2", &HeroGoAnimatorScript::soundsAr2)
        .field("soundsAr3", &HeroGoAnimatorScript::soundsAr3)
        .field("soundsArMouse", &HeroGoAnimatorScript::soundsArMouse)
        .op("playStepSound", &HeroGoAnimatorScript::playStepSound);

    // Both ends of a contact are ops here, while the trigger component registered next carries
    // only data: its masterScript and its trigInd.
    r.component<DirectionCollider>("DirectionCollider")
        .field("pass12", &DirectionCollider::pass12)
        .field("pass21", &DirectionCollider::pass21)
        .op("trigEnter", &DirectionCollider::trigEnter)
        .op("trigExit", &DirectionCollider::trigExit);
    r.component<DirectionColliderTrigger>("DirectionColliderTrigger")
        .field("masterScript", &DirectionColliderTrigger::masterScript)
        .field("trigInd", &DirectionColliderTrigger::trigInd);

    r.component<CameraResize>("CameraResize")
        .field("targetWidth", &CameraResize::targetWidth)
        .field("targetHeight", &CameraResize::targetHeight);

    // The CallBack member is not registered, so it cannot be filled in by name. Code that starts
    // the animation passes it through initCalBack, and endAnimation then runs it at most once;
    // with no callback set, the object is still destroyed.
    r.component<WakeUpAnimScript>("WakeUpAnimScript")
        .op("endAnimation", &WakeUpAnimScript::endAnimation);
    // HeroScript3 and HeroScript share several field names but are registered apart, each with
    // pointers into its own class. A field added to one entry does not appear in the other.
    r.component<HeroScript3>("HeroScript3")
        .field("cameraDeadPrefab", &HeroScript3::cameraDeadPrefab)
        .field("wakeUpOnStartPrefab", &HeroScript3::wakeUpOnStartPrefab)
        .field("currLocationGO", &HeroScript3::currLocationGO)
        .field("heroCameraJumpPortalAnimator", &HeroScript3::heroCameraJumpPortalAnimator)
        .op("afterEndStartWakeUpAnim", &HeroScript3::afterEndStartWakeUpAnim);
    // Two waking prefabs go with two separate ops for the end of waking, so the start and the
    // dementor case can continue differently.
    r.component<HeroScript>("HeroScript")
        .field("cameraDeadPrefab", &HeroScript::cameraDeadPrefab)
        .field("wakeUpOnKillDementorPrefab", &HeroScript::wakeUpOnKillDementorPrefab)
        .field("wakeUpOnStartPrefab", &HeroScript::wakeUpOnStartPrefab)
        .field("currLocationGO", &HeroScript::currLocationGO)
        .field("killHeroSounds", &HeroScript::killHeroSounds)
        .field("heroCameraJumpPortalAnimator", &HeroScript::heroCameraJumpPortalAnimator)
        .field("graphicsObject", &HeroScript::graphicsObject)
        .op("afterEndStartWakeUpAnim", &HeroScript::afterEndStartWakeUpAnim)
        .op("afterEndWakeUpOnKillDementorAnim", &HeroScript::afterEndWakeUpOnKillDementorAnim);
    // The op lets the object's removal be asked for by name, beside the two fields that set up the
    // camera's turn and animator.
    r.component<CameraAnimDeadScript>("CameraAnimDeadScript")
        .field("speedRotateToEnemie", &CameraAnimDeadScript::speedRotateToEnemie)
        .field("cameraAnimator", &CameraAnimDeadScript::cameraAnimator)
        .op("destroyMe", &CameraAnimDeadScript::destroyMe);
    r.component<HeroSpawnPoints>("HeroSpawnPoints")
        .field("startSpawnPointGO", &HeroSpawnPoints::startSpawnPointGO)
        .field("cameraK1SpawnPointGO", &HeroSpawnPoints::cameraK1SpawnPointGO)
        .field("zaKartinoySpawnPointGO", &HeroSpawnPoints::zaKartinoySpawnPointGO)
        .field("sundukSpawnPointGO", &HeroSpawnPoints::sundukSpawnPointGO);
    using HT = HeroTriggerScript::HeroTriggerType;
    // Names and numbers are written out a second time here, so a new trigger type needs an entry
    // both in the header's enum and in this list. The digits inside a name are not its value:
    // gotoSundukFromZone1Action10 is 5, and trigMonolog64 is 9. Values run from 1 to 15, so 0
    // matches no entry.
    r.enumeration<HT>("HeroTriggerScript.HeroTriggerType",
                      {{"zone0KillDementor", 1},
                       {"heroEnterVerhZone0Action93", 2},
                       {"gotoKrisaAction101", 3},
                       {"gotoRicarAction103", 4},
                       {"gotoSundukFromZone1Action10", 5},
                       {"completeOgnemetSundukAction11", 6},
                       {"gotoRoom3PeshAction120", 7},
                       {"gotoKristZelPeshAction124", 8},
                       {"trigMonolog64", 9},
                       {"gotoAfterAtronah1Action133", 10},
                       {"gototronah2MouseAction134", 11},
                       {"heroEnterRoomAtronah1", 12},
                       {"heroEnterRoomKolyaHeart", 13},
                       {"finalPortalActivateDialogDevkaDementor", 14},
                       {"kosmosTrigger", 15}});
    // A trigger whose type is never set keeps the header's default, zone0KillDementor (1), which
    // is a real trigger type and not a neutral one.
    r.component<HeroTriggerScript>("HeroTriggerScript")
        .field("heroTriggerType", &HeroTriggerScript::heroTriggerType);
    r.component<MainCameraHeroScript>("MainCameraHeroScript")
        .op("endJumpPortalAnimation", &MainCameraHeroScript::endJumpPortalAnimation);
    // The portal-jump zoom narrows the hero camera's view.
    eng::AnimProperties::registerFloat<eng::Camera>(
        "Camera", "fieldOfView", +[](eng::Camera& c, float v) { c.fieldOfView = v; });
    // An index that is not set stays 0, the member's initial value.
    r.component<IndexScript>("IndexScript").field("index", &IndexScript::index);
    r.component<ContinueIfHeroSaved>("ContinueIfHeroSaved")
        .field("space", &ContinueIfHeroSaved::space);
}

}  // namespace gh
