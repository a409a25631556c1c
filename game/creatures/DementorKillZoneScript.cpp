/*
 * Tracks whether the hero is outside, in the drain zone or in the kill zone, and picks the
 * dementor's reaction from that and the mantle. This component's own trigger callbacks cover the
 * inner volume, while heroEnterDecHealthTrigger() and heroExitDecHealthTrigger() report the outer
 * one. The two mantle events change the reaction when the hero is already inside. Without the
 * mantle these paths lead to attack() or kill(), and setState() keeps dementorState and the
 * animator equal.
 */
#include "game/creatures/DementorKillZoneScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/IInGameUi.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/creatures/CreatureSupport.h"
#include "game/creatures/IHeroScriptedAttack.h"

namespace gh {

namespace {
// onEnable() and onDisable() each build the listener here from the same method and object, so the
// removal names the same target as the registration.
EventListener odel(DementorKillZoneScript* s) {
    return EventListener::bind<&DementorKillZoneScript::mantiyaOdel>(s);
}
EventListener snyal(DementorKillZoneScript* s) {
    return EventListener::bind<&DementorKillZoneScript::mantiyaSnyal>(s);
}
// The kill zone reads the house's own mantle state directly.
bool mantleOn() {
    // State 3 alone counts as the mantle being on; with any other value the hero is unprotected.
    return creature::state(st(GameStates::gameStatesSpace0::haveMantiya)) == 3;
}
}  // namespace

void DementorKillZoneScript::onEnable() {
    creature::listen(MyEventsNames::MANTIYA_ODEL, odel(this));
    creature::listen(MyEventsNames::MANTIYA_SNYAL, snyal(this));
}

void DementorKillZoneScript::onDisable() {
    creature::stopListening(MyEventsNames::MANTIYA_ODEL, odel(this));
    creature::stopListening(MyEventsNames::MANTIYA_SNYAL, snyal(this));
}

void DementorKillZoneScript::start() {
    // Kept because update() and kill() turn the body; afterKill() puts this rotation back.
    if (eng::Transform* b = dementorSkinGoToRotate.get()) demRotOnStart = b->rotation();
    showDrainSound(false);
}

void DementorKillZoneScript::update() {
    // Outside the zones or under the mantle the body is no longer turned and keeps its last
    // facing.
    if (heroState == heroOutside || mantleOn()) return;
    eng::Transform* b = dementorSkinGoToRotate.get();
    eng::Transform* h = heroTransform.get();
    if (b && h) creature::faceHorizontally(*b, h->position());
}

void DementorKillZoneScript::heroEnterDecHealthTrigger() {
    heroState = heroInDrainZone;
    if (!mantleOn()) {
        attack();
        return;
    }
    setState(calm);
    const int monolog = st(GameStates::gameStatesSpace0::monolog_73);
    // Moving the monologue from 1 to 2 keeps a later entry from showing it again, since only state
    // 1 passes this check.
    if (creature::state(monolog) == 1) {
        creature::setState(monolog, 2);
        if (IInGameUi* ui = Seam<IInGameUi>::get("showMonologMsg"))
            ui->showMonologMsg(monologMantleFirstTime);
    }
}

void DementorKillZoneScript::heroExitDecHealthTrigger() {
    setState(idle);
    heroState = heroOutside;
    showDrainSound(false);
}

void DementorKillZoneScript::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("hero")) return;
    heroState = heroInKillZone;
    if (!mantleOn()) kill();
}

void DementorKillZoneScript::onTriggerExit(eng::Collider& other) {
    // After a kill the hero is already counted outside; leaving then changes nothing.
    if (other.gameObject().compareTag("hero") && heroState == heroInKillZone)
        heroState = heroInDrainZone;
}

// heroState is left as it is, so mantiyaSnyal() can still tell whether to kill or to attack.
void DementorKillZoneScript::mantiyaOdel(const std::string&, bool) {
    if (heroState == heroOutside) return;
    setState(calm);
    showDrainSound(false);
}

void DementorKillZoneScript::mantiyaSnyal(const std::string&, bool) {
    if (heroState == heroInKillZone)
        kill();
    else if (heroState == heroInDrainZone)
        attack();
}

void DementorKillZoneScript::attack() {
    setState(attacking);
    showDrainSound(true);
    creature::playRandomSound(sawHeroSoundind);
}

void DementorKillZoneScript::kill() {
    if (!creature::heroAlive()) return;
    setState(killing);
    // Counting the hero as outside stops update() from turning the body and makes a later
    // mantiyaSnyal() do nothing until a zone is entered again.
    heroState = heroOutside;
    eng::Transform* look = targetLockAtPoint.get();
    // Without a lock point the hero's view is turned to this component's own position.
    const eng::Vec3 lookAt = look ? look->position() : transform().position();
    if (IHeroScriptedAttack* h = Seam<IHeroScriptedAttack>::get("DamageHeroAndMoveTCell"))
        h->DamageHeroAndMoveTCell(lookAt, spawnHeroPosAfterKill.get(), 0.6f,
                                  decEnergyType::damageDementor);
    startSequence(afterKill());
    eng::Transform* b = dementorSkinGoToRotate.get();
    eng::Transform* hero = heroTransform.get();
    if (b && hero) creature::faceHorizontally(*b, hero->position());
    creature::playSound(28);
    showDrainSound(false);
}

eng::Sequence DementorKillZoneScript::afterKill() {
    co_await eng::seconds(3.0f);
    setState(idle);
    if (eng::Transform* b = dementorSkinGoToRotate.get()) b->setRotation(demRotOnStart);
}

// The animator receives the same number as dementorState, so attacking sets intPar to 4; the state
// is recorded even without an animator.
void DementorKillZoneScript::setState(int s) {
    dementorState = s;
    if (eng::Animator* a = myAnimator.get()) a->setInteger("intPar", s);
}

void DementorKillZoneScript::showDrainSound(bool on) {
    if (eng::GameObject* g = soundDecHealthGO.get()) g->setActive(on);
}

}  // namespace gh
