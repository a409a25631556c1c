/*
 * Runs a guardian through the states held under actionID: 1 alive, 2 standing ice, 3 broken ice.
 * start() restores the objects for the current state, onHitFrozeMagic() moves 1 to 2 and
 * pressedZamoroz() moves 2 to 3. While the guardian is alive, update() can keep it facing the
 * hero, and killHero() starts a timed strike.
 */
#include "game/creatures/MnogolikZone0Script.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/creatures/CreatureSupport.h"
#include "game/creatures/GuardianSupport.h"

namespace gh {

void MnogolikZone0Script::start() {
    switch (creature::state(actionID)) {
        case 1:
            creature::setActive(aliveGO.get(), true);
            creature::setActive(frozeGO.get(), false);
            setVolumes(true);
            break;
        case 2:
            creature::setActive(aliveGO.get(), false);
            showIce(-1, true);
            setVolumes(false);
            break;
        case 3:
            creature::setActive(aliveGO.get(), false);
            showIce(2, false);
            setVolumes(false);
            break;
        default:
            break;
    }
}

void MnogolikZone0Script::update() {
    eng::GameObject* alive = aliveGO.get();
    eng::Transform* hero = creature::heroOf(heroTransform.get());
    // Freezing deactivates the living object, so this check also ends the turning.
    if (rotateToHero && alive && alive->activeInHierarchy() && hero)
        creature::faceHorizontally(alive->transform(), hero->position());
}

void MnogolikZone0Script::killHero() {
    eng::GameObject* alive = aliveGO.get();
    if (eng::Transform* hero = creature::heroOf(heroTransform.get()); alive && hero)
        creature::faceHorizontally(alive->transform(), hero->position());
    // An even choice between two animator values: a roll of 0.7 sets 2, a roll of 0.5 sets 3.
    if (eng::Animator* a = aliveAnimator.get())
        a->setInteger("intPar", eng::Random::value01() > 0.5f ? 2 : 3);
    startSequence(strikeSequence());
}

// Counted from the start, the sound comes at 0.2 s, the damage at 1.0 s and the animator reset at
// 2.5 s. A blow repeated after the kill volume's 4 seconds therefore begins with this one
// finished.
eng::Sequence MnogolikZone0Script::strikeSequence() {
    rotateToHero = true;
    co_await eng::seconds(0.2f);
    creature::playRandomSound(atakaSounds);
    co_await eng::seconds(0.8f);
    creature::damageHero(decEnergyType::mnogolikZone0, spawnHeroPosAfterKill.get());
    co_await eng::seconds(1.5f);
    if (eng::Animator* a = aliveAnimator.get()) a->setInteger("intPar", 0);
}

void MnogolikZone0Script::playSoundRik() {
    creature::playRandomSound(rikSounds);
}

void MnogolikZone0Script::onHitFrozeMagic() {
    if (creature::state(actionID) != 1) return;
    creature::setState(actionID, 2);
    creature::setActive(aliveGO.get(), false);
    showIce(-1, true);
    setVolumes(false);
    creature::playSound(309);
    creature::completeHint(actionIndFroze);
}

void MnogolikZone0Script::pressedZamoroz() {
    if (creature::state(actionID) != 2) return;
    creature::setState(actionID, 3);
    creature::setActive(aliveGO.get(), false);
    showIce(1, false);
    setVolumes(false);
    creature::playSound(311);
    creature::completeHint(actionIndRazbil);
}

// A negative intPar leaves the animator parameter untouched, as for standing ice. Broken ice gets
// 1 when it breaks in play and 2 when start() restores it.
void MnogolikZone0Script::showIce(int intPar, bool colliderOn) {
    creature::setActive(frozeGO.get(), true);
    if (eng::Animator* a = frozeAnimator.get(); a && intPar >= 0) a->setInteger("intPar", intPar);
    if (eng::Collider* c = frozeCollider.get()) c->setEnabled(colliderOn);
}

// Only start() in state 1 passes true; freezing and breaking switch both volumes off.
void MnogolikZone0Script::setVolumes(bool on) {
    creature::setActive(killHeroTriggerGO.get(), on);
    creature::setActive(rikHeroTriggerGO.get(), on);
}

}  // namespace gh
