#include "engine/anim/Animator.h"
#include "engine/content/Callback.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/hero/CameraResize.h"
#include "game/hero/ContinueIfHeroSaved.h"
#include "game/hero/DirectionCollider.h"
#include "game/hero/DirectionColliderTrigger.h"
#include "game/hero/HeroGoAnimatorScript.h"
#include "game/hero/HeroMoveController.h"
#include "game/hero/HeroScript3.h"
#include "game/hero/WakeUpAnimScript.h"

namespace gh {

void registerHeroTypes() {
    auto& r = eng::TypeRegistry::instance();
    using H = HeroMoveController;
    r.enumeration<H::StartGuideState>("HeroMoveController.StartGuideState",
                                      {{"none", 0}, {"rotate", 1}, {"move", 2}});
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

    r.component<HeroGoAnimatorScript>("HeroGoAnimatorScript")
        .field("heroMoveCobtrollerComp", &HeroGoAnimatorScript::heroMoveCobtrollerComp)
        .field("soundsAr0", &HeroGoAnimatorScript::soundsAr0)
        .field("soundsAr1", &HeroGoAnimatorScript::soundsAr1)
        .field("soundsAr2", &HeroGoAnimatorScript::soundsAr2)
        .field("soundsAr3", &HeroGoAnimatorScript::soundsAr3)
        .field("soundsArMouse", &HeroGoAnimatorScript::soundsArMouse)
        .op("playStepSound", &HeroGoAnimatorScript::playStepSound);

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

    r.component<WakeUpAnimScript>("WakeUpAnimScript")
        .op("endAnimation", &WakeUpAnimScript::endAnimation);
    r.component<HeroScript3>("HeroScript3")
        .field("cameraDeadPrefab", &HeroScript3::cameraDeadPrefab)
        .field("wakeUpOnStartPrefab", &HeroScript3::wakeUpOnStartPrefab)
        .field("currLocationGO", &HeroScript3::currLocationGO)
        .field("heroCameraJumpPortalAnimator", &HeroScript3::heroCameraJumpPortalAnimator)
        .op("afterEndStartWakeUpAnim", &HeroScript3::afterEndStartWakeUpAnim);
    r.component<ContinueIfHeroSaved>("ContinueIfHeroSaved")
        .field("space", &ContinueIfHeroSaved::space);
}

}  // namespace gh
