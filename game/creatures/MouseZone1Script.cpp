/*
 * Moves the rat through three states kept in one game state slot: 1 alive, 2 standing ice, 3
 * broken ice. At the start the objects are set to match the slot; after that onHitFrozeMagic makes
 * the step from 1 to 2 and pressedMouseZamoroz the step from 2 to 3, each checking the current
 * state first. killHero plays a timed blow while update turns the rat towards the hero.
 */
#include "game/creatures/MouseZone1Script.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/GameStates.h"
#include "game/creatures/CreatureSupport.h"
#include "game/creatures/GuardianSupport.h"

namespace gh {

namespace {
// Returns the slot's index, not the state itself; pass it to creature::state or
// creature::setState.
int ratState() {
    return st(GameStates::gameStatesSpace0::mouseZone1);
}
}  // namespace

void MouseZone1Script::start() {
    switch (creature::state(ratState())) {
        case 1:
            creature::setActive(mouseAliveGO.get(), true);
            creature::setActive(mouseFrozeGO.get(), false);
            creature::setActive(krisaZone1KillHeroGO.get(), true);
            break;
        case 2:
        case 3: {
            const bool standing = creature::state(ratState()) == 2;
            creature::setActive(mouseAliveGO.get(), false);
            // Ice already broken at the start gets intPar 3, whereas breaking it during play uses
            // 2.
            showIce(standing ? 1 : 3, standing);
            creature::setActive(krisaZone1KillHeroGO.get(), false);
            break;
        }
        // Other values leave the objects as they are.
        default:
            break;
    }
}

void MouseZone1Script::update() {
    eng::GameObject* alive = mouseAliveGO.get();
    eng::Transform* hero = creature::heroOf(heroTransform.get());
    if (rotateToHero && alive && hero)
        creature::faceHorizontally(alive->transform(), hero->position());
}

void MouseZone1Script::killHero() {
    eng::GameObject* alive = mouseAliveGO.get();
    if (eng::Transform* hero = creature::heroOf(heroTransform.get()); alive && hero)
        creature::faceHorizontally(alive->transform(), hero->position());
    if (eng::Animator* a = mouseAliveAnimator.get()) a->setInteger("intPar", 1);
    creature::playSound(334);
    startSequence(strikeSequence());
}

// Damage comes 0.5 seconds in and the blow ends at 1.5. rotateToHero makes update follow the hero
// for that whole time, where killHero turned the rat just once.
eng::Sequence MouseZone1Script::strikeSequence() {
    rotateToHero = true;
    co_await eng::seconds(0.5f);
    creature::damageHero(decEnergyType::damageMouse, spawnHeroPosAfterKill.get());
    co_await eng::seconds(1.0f);
    rotateToHero = false;
    if (eng::Animator* a = mouseAliveAnimator.get()) a->setInteger("intPar", 2);
}

void MouseZone1Script::onHitFrozeMagic() {
    // A second hit finds state 2 and leaves, so the sound and the hint are not repeated.
    if (creature::state(ratState()) != 1) return;
    creature::setState(ratState(), 2);
    creature::setActive(mouseAliveGO.get(), false);
    showIce(1, true);
    creature::setActive(krisaZone1KillHeroGO.get(), false);
    creature::playSound(309);
    creature::completeHint(actionInd);
}

void MouseZone1Script::pressedMouseZamoroz() {
    if (creature::state(ratState()) != 2) return;
    creature::setState(ratState(), 3);
    creature::setActive(mouseAliveGO.get(), false);
    showIce(2, false);
    creature::setActive(krisaZone1KillHeroGO.get(), false);
    creature::playSound(311);
}

// The callers turn the collider on only for standing ice, state 2, and off once it is broken.
void MouseZone1Script::showIce(int intPar, bool colliderOn) {
    creature::setActive(mouseFrozeGO.get(), true);
    if (eng::Animator* a = mouseFrozeAnimator.get()) a->setInteger("intPar", intPar);
    if (eng::Collider* c = mouseFrozeCollider.get()) c->setEnabled(colliderOn);
}

}  // namespace gh
