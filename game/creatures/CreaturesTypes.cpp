/*
 * Describes the creature components to the engine's type registry, so that classes, data members
 * and methods can be reached by string name. One function fetches the shared registry and opens a
 * chain for each class, where field pairs a name with a data member pointer and op pairs a name
 * with a method pointer. The strings repeat the C++ spelling exactly, unusual spellings included.
 * Members left off a chain stay ordinary C++ members that other code uses directly. The creatures'
 * behaviour lives in their own classes.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "game/GameTypes.h"
#include "game/creatures/ActivateOnHeroEnterTriggerScript.h"
#include "game/creatures/AtrohahZone1Script.h"
#include "game/creatures/AtronahKillZoneScript.h"
#include "game/creatures/BezlikFinishScript.h"
#include "game/creatures/DecHealhZoneDementor.h"
#include "game/creatures/DementorBezlikBelFinal.h"
#include "game/creatures/DementorKillFrozeCollider.h"
#include "game/creatures/DementorKillZoneScript.h"
#include "game/creatures/HeroDecHealthDementorScript.h"
#include "game/creatures/KaminFireZone1.h"
#include "game/creatures/MnogolikMainScript.h"
#include "game/creatures/MnogolikTrigger.h"
#include "game/creatures/MnogolikZone0HitMagicColliderScript.h"
#include "game/creatures/MnogolikZone0KillHeroTrigger.h"
#include "game/creatures/MnogolikZone0RikTrigger.h"
#include "game/creatures/MnogolikZone0Script.h"
#include "game/creatures/MnogolikiyScript.h"
#include "game/creatures/MouseZone1HitMagicColliderScript.h"
#include "game/creatures/MouseZone1KillHeroTrigger.h"
#include "game/creatures/MouseZone1Script.h"
#include "game/creatures/NevidimkaZone1HitMagicColliderScript.h"
#include "game/creatures/NevidimkaZone1KillHeroTrigger.h"
#include "game/creatures/NevidimkaZone1Script.h"
#include "game/creatures/OgnemetZoneBtnScrippt.h"
#include "game/creatures/OgnemetZoneScript.h"
#include "game/creatures/PaukScript.h"
#include "game/creatures/PrizrakNScript.h"
#include "game/creatures/RicarScript.h"
#include "game/creatures/SkeletScript.h"
#include "game/creatures/VzrivHearetScript.h"

namespace gh {

// The compiler checks the member pointers but not the strings beside them. Renaming a member
// breaks the build here, whereas a mistyped string compiles without complaint. Change a string
// only together with whatever looks the member up by that name.
void registerCreaturesTypes() {
    auto& r = eng::TypeRegistry::instance();
    // This component sits on the object that MnogolikMainScript reaches through
    // Mnogolikiy_ACTIVEGO. Its current state has no entry here; the creatures command asks for it
    // through stateName() instead.
    r.component<MnogolikiyScript>("MnogolikiyScript")
        .field("mainScript", &MnogolikiyScript::mainScript)
        .field("navMeshAgent", &MnogolikiyScript::navMeshAgent)
        .field("huntDist", &MnogolikiyScript::huntDist)
        .field("navGoSpeed", &MnogolikiyScript::navGoSpeed)
        .field("navStopSpeed", &MnogolikiyScript::navStopSpeed)
        .field("animator", &MnogolikiyScript::animator)
        .field("stayPoint", &MnogolikiyScript::stayPoint)
        .field("heroTransform", &MnogolikiyScript::heroTransform)
        .field("spawnTransform", &MnogolikiyScript::spawnTransform)
        .field("targetToMove", &MnogolikiyScript::targetToMove)
        .field("rikSounds", &MnogolikiyScript::rikSounds)
        .field("atakaSounds", &MnogolikiyScript::atakaSounds)
        .field("decEnType", &MnogolikiyScript::decEnType)
        .field("audioSorse", &MnogolikiyScript::audioSorse)
        .field("clipStoit", &MnogolikiyScript::clipStoit)
        .field("clipIdet", &MnogolikiyScript::clipIdet);
    // actionID is the index of a game state, whose values 2 and 3 the creatures command shows as
    // frozen and broken. Mnogolikiy_ACTIVEGO and MnogolikLed_ACTIVE_BTNGO are the two objects it
    // picks the hunter's position from, so leaving them unset changes what is reported.
    r.component<MnogolikMainScript>("MnogolikMainScript")
        .field("actionID", &MnogolikMainScript::actionID)
        .field("Mnogolikiy_ACTIVEGO", &MnogolikMainScript::Mnogolikiy_ACTIVEGO)
        .field("MnogolikLed_ACTIVE_BTNGO", &MnogolikMainScript::MnogolikLed_ACTIVE_BTNGO)
        .field("MnogolikLedAnimator", &MnogolikMainScript::MnogolikLedAnimator)
        .field("MnogolikLedCollider", &MnogolikMainScript::MnogolikLedCollider)
        .field("actionIndFroze", &MnogolikMainScript::actionIndFroze)
        .field("actionIndRazbil", &MnogolikMainScript::actionIndRazbil)
        .field("isMnogolikZone0", &MnogolikMainScript::isMnogolikZone0)
        .op("mnogolikZamoroz", &MnogolikMainScript::mnogolikZamoroz)
        .op("pressedMnogolikLed", &MnogolikMainScript::pressedMnogolikLed);
    // Registered by name alone, with no field or op on the chain, so nothing on it can be set by
    // name through this entry.
    r.component<MnogolikTrigger>("MnogolikTrigger");

    // dementorState, which the creatures command reads, is not on the chain and so cannot be set
    // by name through it. spawnHeroPosAfterKill has a second reader: DecHealhZoneDementor takes
    // its respawn point from here by way of demKillZoneScript.
    r.component<DementorKillZoneScript>("DementorKillZoneScript")
        .field("targetLockAtPoint", &DementorKillZoneScript::targetLockAtPoint)
        .field("spawnHeroPosAfterKill", &DementorKillZoneScript::spawnHeroPosAfterKill)
        .field("myAnimator", &DementorKillZoneScript::myAnimator)
        .field("dementorSkinGoToRotate", &DementorKillZoneScript::dementorSkinGoToRotate)
        .field("heroTransform", &DementorKillZoneScript::heroTransform)
        .field("dementorInd", &DementorKillZoneScript::dementorInd)
        .field("soundDecHealthGO", &DementorKillZoneScript::soundDecHealthGO)
        .field("sawHeroSoundind", &DementorKillZoneScript::sawHeroSoundind)
        .field("monologIndAfterSpawn", &DementorKillZoneScript::monologIndAfterSpawn);
    // dementorActionID does two jobs: it is the index of the dementor's game state and, written as
    // text, the name of the event the zone listens for. heroDecHealth may stay empty, since the
    // zone then looks it up on the hero. isDecHealth and inDecHealthZone are left out because
    // trigger, mantle and state events set them during play.
    r.component<DecHealhZoneDementor>("DecHealhZoneDementor")
        .field("demKillZoneScript", &DecHealhZoneDementor::demKillZoneScript)
        .field("dementorActionID", &DecHealhZoneDementor::dementorActionID)
        .field("dementorDeadState", &DecHealhZoneDementor::dementorDeadState)
        .field("targrtDemPos", &DecHealhZoneDementor::targrtDemPos)
        .field("decHealthSoundGO", &DecHealhZoneDementor::decHealthSoundGO)
        .field("heroDecHealth", &DecHealhZoneDementor::heroDecHealth);
    // DecHealhZoneDementor finds this component on the hero and calls startDecHealth and
    // endDecHealth on it directly, so neither needs an op here.
    r.component<HeroDecHealthDementorScript>("HeroDecHealthDementorScript")
        .field("MagiyaContGO", &HeroDecHealthDementorScript::MagiyaContGO)
        .field("followTransform", &HeroDecHealthDementorScript::followTransform);
    // selfState is an index, while stateCanKillFroze and stateKilledFroze are values compared with
    // what is stored there. With selfState 12, stateCanKillFroze 1 and stateKilledFroze 2, a
    // freezing hit counts only while state 12 holds 1, and it then writes 2. The three isIt flags
    // are tested one by one, so more than one may be set on the same dementor.
    r.component<DementorKillFrozeCollider>("DementorKillFrozeCollider")
        .field("selfState", &DementorKillFrozeCollider::selfState)
        .field("stateCanKillFroze", &DementorKillFrozeCollider::stateCanKillFroze)
        .field("stateKilledFroze", &DementorKillFrozeCollider::stateKilledFroze)
        .field("DementorDeadLedGO", &DementorKillFrozeCollider::DementorDeadLedGO)
        .field("isItDementot1ForKey2", &DementorKillFrozeCollider::isItDementot1ForKey2)
        .field("isItDementot1ForKey6", &DementorKillFrozeCollider::isItDementot1ForKey6)
        .field("isItDementot1ForkeyDoor27", &DementorKillFrozeCollider::isItDementot1ForkeyDoor27)
        .field("actionInd", &DementorKillFrozeCollider::actionInd);

    // actionID is the index of the game state that the creatures command shows as guarding, frozen
    // or broken for 1, 2 and 3. actionIndFroze and actionIndRazbil are separate fields, so keep
    // each string next to its own member.
    r.component<MnogolikZone0Script>("MnogolikZone0Script")
        .field("spawnHeroPosAfterKill", &MnogolikZone0Script::spawnHeroPosAfterKill)
        .field("aliveGO", &MnogolikZone0Script::aliveGO)
        .field("aliveAnimator", &MnogolikZone0Script::aliveAnimator)
        .field("frozeGO", &MnogolikZone0Script::frozeGO)
        .field("frozeAnimator", &MnogolikZone0Script::frozeAnimator)
        .field("frozeCollider", &MnogolikZone0Script::frozeCollider)
        .field("killHeroTriggerGO", &MnogolikZone0Script::killHeroTriggerGO)
        .field("rikHeroTriggerGO", &MnogolikZone0Script::rikHeroTriggerGO)
        .field("heroTransform", &MnogolikZone0Script::heroTransform)
        .field("actionIndFroze", &MnogolikZone0Script::actionIndFroze)
        .field("actionIndRazbil", &MnogolikZone0Script::actionIndRazbil)
        .field("actionID", &MnogolikZone0Script::actionID)
        .field("rikSounds", &MnogolikZone0Script::rikSounds)
        .field("atakaSounds", &MnogolikZone0Script::atakaSounds)
        .op("onHitFrozeMagic", &MnogolikZone0Script::onHitFrozeMagic)
        .op("pressedZamoroz", &MnogolikZone0Script::pressedZamoroz)
        .op("playSoundRik", &MnogolikZone0Script::playSoundRik);
    // The field name generalScript recurs on several helper components below. Each entry points at
    // the member of its own class, so copying a chain means changing the class in the pointer as
    // well as in the component call.
    r.component<MnogolikZone0KillHeroTrigger>("MnogolikZone0KillHeroTrigger")
        .field("generalScript", &MnogolikZone0KillHeroTrigger::generalScript);
    r.component<MnogolikZone0RikTrigger>("MnogolikZone0RikTrigger")
        .field("generalScript", &MnogolikZone0RikTrigger::generalScript);
    // Has an audioSorse besides generalScript, unlike the two trigger components above.
    r.component<MnogolikZone0HitMagicColliderScript>("MnogolikZone0HitMagicColliderScript")
        .field("generalScript", &MnogolikZone0HitMagicColliderScript::generalScript)
        .field("audioSorse", &MnogolikZone0HitMagicColliderScript::audioSorse);

    // actionID and actionInd are different fields that are easy to mix up. The creatures command
    // reads the state through actionID, where 1 is guarding and 2 is dead.
    r.component<AtrohahZone1Script>("AtrohahZone1Script")
        .field("targetLockAtPoint", &AtrohahZone1Script::targetLockAtPoint)
        .field("spawnHeroPosAfterKill", &AtrohahZone1Script::spawnHeroPosAfterKill)
        .field("atronahAnimator", &AtrohahZone1Script::atronahAnimator)
        .field("actionID", &AtrohahZone1Script::actionID)
        .field("mayKillKirka", &AtrohahZone1Script::mayKillKirka)
        .field("actionInd", &AtrohahZone1Script::actionInd)
        .op("pressedMe", &AtrohahZone1Script::pressedMe)
        .op("killAtronah", &AtrohahZone1Script::killAtronah);
    r.component<AtronahKillZoneScript>("AtronahKillZoneScript")
        .field("generalScript", &AtronahKillZoneScript::generalScript);

    // There is no actionID here, unlike the guardian and the invisible one: the creatures command
    // reads the rat's state from the fixed game state mouseZone1. The actionInd on this chain is
    // not what that report uses.
    r.component<MouseZone1Script>("MouseZone1Script")
        .field("targetLockAtPoint", &MouseZone1Script::targetLockAtPoint)
        .field("spawnHeroPosAfterKill", &MouseZone1Script::spawnHeroPosAfterKill)
        .field("mouseAliveGO", &MouseZone1Script::mouseAliveGO)
        .field("mouseAliveAnimator", &MouseZone1Script::mouseAliveAnimator)
        .field("mouseFrozeGO", &MouseZone1Script::mouseFrozeGO)
        .field("mouseFrozeAnimator", &MouseZone1Script::mouseFrozeAnimator)
        .field("mouseFrozeCollider", &MouseZone1Script::mouseFrozeCollider)
        .field("krisaZone1KillHeroGO", &MouseZone1Script::krisaZone1KillHeroGO)
        .field("heroTransform", &MouseZone1Script::heroTransform)
        .field("actionInd", &MouseZone1Script::actionInd)
        .op("onHitFrozeMagic", &MouseZone1Script::onHitFrozeMagic)
        .op("pressedMouseZamoroz", &MouseZone1Script::pressedMouseZamoroz);
    r.component<MouseZone1KillHeroTrigger>("MouseZone1KillHeroTrigger")
        .field("generalScript", &MouseZone1KillHeroTrigger::generalScript);
    // Follows the same pattern as the guardian's hit collider, with generalScript and audioSorse.
    r.component<MouseZone1HitMagicColliderScript>("MouseZone1HitMagicColliderScript")
        .field("generalScript", &MouseZone1HitMagicColliderScript::generalScript)
        .field("audioSorse", &MouseZone1HitMagicColliderScript::audioSorse);

    // actionID leads to the state, with 1, 2 and 3 shown as guarding, frozen and broken. Note
    // nividimkaColliderGO, whose second letter differs from that of its neighbours; a name written
    // by analogy with them would not match.
    r.component<NevidimkaZone1Script>("NevidimkaZone1Script")
        .field("targetLockAtPoint", &NevidimkaZone1Script::targetLockAtPoint)
        .field("spawnHeroPosAfterKill", &NevidimkaZone1Script::spawnHeroPosAfterKill)
        .field("nevidimkaInGO", &NevidimkaZone1Script::nevidimkaInGO)
        .field("nevidimkaAnimator", &NevidimkaZone1Script::nevidimkaAnimator)
        .field("nevidimkaLedGO", &NevidimkaZone1Script::nevidimkaLedGO)
        .field("nevidimkaLedAnimator", &NevidimkaZone1Script::nevidimkaLedAnimator)
        .field("nevidimkaKillHeroTriggerGO", &NevidimkaZone1Script::nevidimkaKillHeroTriggerGO)
        .field("nividimkaColliderGO", &NevidimkaZone1Script::nividimkaColliderGO)
        .field("nevidimkaMesh", &NevidimkaZone1Script::nevidimkaMesh)
        .field("heroTransform", &NevidimkaZone1Script::heroTransform)
        .field("actionID", &NevidimkaZone1Script::actionID)
        .field("actionInd", &NevidimkaZone1Script::actionInd)
        .field("actionIndOnRazbilKirka", &NevidimkaZone1Script::actionIndOnRazbilKirka)
        .field("needHide", &NevidimkaZone1Script::needHide)
        .op("onHitFrozeMagic", &NevidimkaZone1Script::onHitFrozeMagic)
        .op("pressedMe", &NevidimkaZone1Script::pressedMe);
    r.component<NevidimkaZone1KillHeroTrigger>("NevidimkaZone1KillHeroTrigger")
        .field("generalScript", &NevidimkaZone1KillHeroTrigger::generalScript);
    // Unlike the guardian's and the rat's hit colliders, this one has no audioSorse entry, so a
    // setup copied from those does not carry over whole.
    r.component<NevidimkaZone1HitMagicColliderScript>("NevidimkaZone1HitMagicColliderScript")
        .field("generalScript", &NevidimkaZone1HitMagicColliderScript::generalScript);

    // dementorSkinGo is also what tells the two forms apart in the creatures command: the object
    // is reported as a dementor while that skin is on. The two op names follow the methods letter
    // for letter, including the small d in Todemebtor.
    r.component<PrizrakNScript>("PrizrakNScript")
        .field("type", &PrizrakNScript::type)
        .field("prizarkAnimator", &PrizrakNScript::prizarkAnimator)
        .field("prizrakNGo", &PrizrakNScript::prizrakNGo)
        .field("dementorSkinGo", &PrizrakNScript::dementorSkinGo)
        .field("heroTransform", &PrizrakNScript::heroTransform)
        .op("prizrakSetParitPortal", &PrizrakNScript::prizrakSetParitPortal)
        .op("prizraTransformTodemebtor", &PrizrakNScript::prizraTransformTodemebtor);
    r.component<ActivateOnHeroEnterTriggerScript>("ActivateOnHeroEnterTriggerScript")
        .field("targetGO", &ActivateOnHeroEnterTriggerScript::targetGO);
    // This component and the next are registered by name alone and take no values through the
    // registry.
    r.component<VzrivHearetScript>("VzrivHearetScript");
    r.component<KaminFireZone1>("KaminFireZone1");
    // The class name ends in Scrippt with a double p, in the string as well as in the type.
    r.component<OgnemetZoneBtnScrippt>("OgnemetZoneBtnScrippt")
        .field("startState", &OgnemetZoneBtnScrippt::startState)
        .field("isActiveByHero", &OgnemetZoneBtnScrippt::isActiveByHero)
        .field("activeStateContainerGO", &OgnemetZoneBtnScrippt::activeStateContainerGO);
    r.component<OgnemetZoneScript>("OgnemetZoneScript");
    // The class has no data members: it reacts to a freezing hit by calling the location through a
    // seam, so its name is all there is to register.
    r.component<DementorBezlikBelFinal>("DementorBezlikBelFinal");

    // The field is audioSorce with a c, whereas MnogolikiyScript and the hit colliders use
    // audioSorse with an s. The two spellings are not interchangeable. This component has no state
    // index on its chain, and the creatures command describes it by its animator's pose.
    r.component<RicarScript>("RicarScript")
        .field("audioSorce", &RicarScript::audioSorce)
        .op("endPodmMechAnim", &RicarScript::endPodmMechAnim)
        .op("stopAudioNaGotove", &RicarScript::stopAudioNaGotove)
        .op("endOpuskaetMechAnim", &RicarScript::endOpuskaetMechAnim)
        .op("endRubitAnimAnim", &RicarScript::endRubitAnimAnim);
    // Only ops are listed, so there is nothing to fill in by name. Like the knight and the spider,
    // it is reported by pose.
    r.component<SkeletScript>("SkeletScript")
        .op("endUkazivaetAnim", &SkeletScript::endUkazivaetAnim)
        .op("endUDovolenAnim", &SkeletScript::endUDovolenAnim);
    // PaukRenderer starts with a capital and paukMaterialLed with a small letter; both strings
    // have to keep that difference.
    r.component<PaukScript>("PaukScript")
        .field("PaukRenderer", &PaukScript::PaukRenderer)
        .field("paukMaterialLed", &PaukScript::paukMaterialLed)
        .op("endAtakaAnim", &PaukScript::endAtakaAnim)
        .op("endUbegaetAnim", &PaukScript::endUbegaetAnim);

    // The chain is kept in a local and continued in the next statement; both statements together
    // make up one registration.
    auto bezlik = r.component<BezlikFinishScript>("BezlikFinishScript");
    // myIndInGameStates is the index of the state that the creatures command translates, so a
    // stored 2 there reads as "empty-handed". The endBeret methods come in pairs, a plain one and
    // an Act one for each of Sin, Krasn, Zel and Jelt. Their names differ by only a few letters,
    // so check that the string and the pointer on a line agree.
    bezlik.field("myIndInGameStates", &BezlikFinishScript::myIndInGameStates)
        .field("myTargetState", &BezlikFinishScript::myTargetState)
        .op("pressedMe", &BezlikFinishScript::pressedMe)
        .op("endAnyOtdaet", &BezlikFinishScript::endAnyOtdaet)
        .op("endBeretSin", &BezlikFinishScript::endBeretSin)
        .op("endBeretActSin", &BezlikFinishScript::endBeretActSin)
        .op("endBeretKrasn", &BezlikFinishScript::endBeretKrasn)
        .op("endBeretActKrasn", &BezlikFinishScript::endBeretActKrasn)
        .op("endBeretZel", &BezlikFinishScript::endBeretZel)
        .op("endBeretActZel", &BezlikFinishScript::endBeretActZel)
        .op("endBeretJelt", &BezlikFinishScript::endBeretJelt)
        .op("endBeretActJelt", &BezlikFinishScript::endBeretActJelt);
}

}  // namespace gh
