/*
 * Takes the creature through the states held under actionID: 1 alive, 2 frozen, 3 broken. The
 * objects are first set up for the current state; onHitFrozeMagic and pressedMe then move it one
 * step forward, each refusing any other starting state. Separately, the mask events show and hide
 * nevidimkaMesh, and killHero runs a blow. There are no frame updates, so the body turns to the
 * hero only at the moment killHero is called.
 */
#include "game/creatures/NevidimkaZone1Script.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/MyEventsNames.h"
#include "game/creatures/CreatureSupport.h"
#include "game/creatures/GuardianSupport.h"

namespace gh {

namespace {
EventListener odel(NevidimkaZone1Script* s) {
    return EventListener::bind<&NevidimkaZone1Script::maskaOdel>(s);
}
EventListener snyal(NevidimkaZone1Script* s) {
    return EventListener::bind<&NevidimkaZone1Script::maskaSnyal>(s);
}
}  // namespace

void NevidimkaZone1Script::onEnable() {
    creature::listen(MyEventsNames::MASKA_ODEL, odel(this));
    creature::listen(MyEventsNames::MASKA_SNYAL, snyal(this));
}

void NevidimkaZone1Script::onDisable() {
    creature::stopListening(MyEventsNames::MASKA_ODEL, odel(this));
    creature::stopListening(MyEventsNames::MASKA_SNYAL, snyal(this));
}

void NevidimkaZone1Script::start() {
    const int s = creature::state(actionID);
    const bool alive = s == 1;
    creature::setActive(nevidimkaInGO.get(), alive);
    creature::setActive(nevidimkaKillHeroTriggerGO.get(), alive);
    // The collider stays through state 2 and goes only when the ice is broken.
    creature::setActive(nividimkaColliderGO.get(), s == 1 || s == 2);
    creature::setActive(nevidimkaLedGO.get(), !alive);
    // Any state but 1 and 2 counts as broken here, 0 included. The value 2 is for ice found broken
    // at the start; pressedMe passes 1 for ice breaking now.
    if (s != 1 && s != 2) setIce(2);
    // With needHide false the mesh is left alone, both here and in the mask handlers.
    if (needHide) creature::setActive(nevidimkaMesh.get(), false);
}

void NevidimkaZone1Script::killHero() {
    eng::GameObject* body = nevidimkaInGO.get();
    if (eng::Transform* hero = creature::heroOf(heroTransform.get()); body && hero)
        creature::faceHorizontally(body->transform(), hero->position());
    if (eng::Animator* a = nevidimkaAnimator.get()) a->setInteger("intPar", 1);
    creature::playSound(347);
    startSequence(strikeSequence());
}

// Damage comes at 0.5 seconds and the blow ends at 1.5, half of the kill trigger's 3 second repeat
// interval.
eng::Sequence NevidimkaZone1Script::strikeSequence() {
    co_await eng::seconds(0.5f);
    creature::damageHero(decEnergyType::damageNevidimka, spawnHeroPosAfterKill.get());
    co_await eng::seconds(1.0f);
    if (eng::Animator* a = nevidimkaAnimator.get()) a->setInteger("intPar", 2);
}

void NevidimkaZone1Script::onHitFrozeMagic() {
    // The state moves to 2 below, so a ball reported twice freezes the creature once.
    if (creature::state(actionID) != 1) return;
    creature::setState(actionID, 2);
    creature::setActive(nevidimkaInGO.get(), false);
    creature::setActive(nevidimkaKillHeroTriggerGO.get(), false);
    creature::setActive(nevidimkaLedGO.get(), true);
    creature::playSound(309);
    creature::completeHint(actionInd);
}

void NevidimkaZone1Script::pressedMe() {
    if (creature::state(actionID) != 2) return;
    creature::setState(actionID, 3);
    creature::setActive(nevidimkaInGO.get(), false);
    creature::setActive(nevidimkaKillHeroTriggerGO.get(), false);
    creature::setActive(nividimkaColliderGO.get(), false);
    creature::setActive(nevidimkaLedGO.get(), true);
    setIce(1);
    creature::playSound(311);
    creature::completeHint(actionIndOnRazbilKirka);
}

void NevidimkaZone1Script::maskaOdel(const std::string&, bool) {
    if (needHide) creature::setActive(nevidimkaMesh.get(), true);
}

void NevidimkaZone1Script::maskaSnyal(const std::string&, bool) {
    if (needHide) creature::setActive(nevidimkaMesh.get(), false);
}

void NevidimkaZone1Script::setIce(int intPar) {
    creature::setActive(nevidimkaLedGO.get(), true);
    if (eng::Animator* a = nevidimkaLedAnimator.get()) a->setInteger("intPar", intPar);
}

}  // namespace gh
