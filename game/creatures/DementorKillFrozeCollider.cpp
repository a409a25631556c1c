/*
 * Turns a freezing hit into a dementor's recorded death, once, and restores the frozen look at
 * start if that death is already saved. The saved state decides both paths: start reads it, and a
 * collision or trigger hit checks it and then advances it.
 */
#include "game/creatures/DementorKillFrozeCollider.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/GameStates.h"
#include "game/core/Seam.h"
#include "game/creatures/CreatureSupport.h"
#include "game/creatures/ICreatureLocation.h"

namespace gh {

void DementorKillFrozeCollider::start() {
    eng::GameObject* ice = DementorDeadLedGO.get();
    if (creature::state(selfState) == stateKilledFroze) {
        if (ice) {
            ice->setActive(true);
            // Set only when the death was already saved; a fresh hit just activates the ice.
            if (auto* a = ice->getComponent<eng::Animator>()) a->setInteger("intPar", 1);
        }
        setColliderEnabled(false);
    } else if (ice) {
        ice->setActive(false);
    }
}

void DementorKillFrozeCollider::onCollisionEnter(const eng::Collision& c) {
    if (c.gameObject) frozeHit(*c.gameObject);
}

void DementorKillFrozeCollider::onTriggerEnter(eng::Collider& other) {
    frozeHit(other.gameObject());
}

void DementorKillFrozeCollider::frozeHit(eng::GameObject& other) {
    // The state is advanced right after this check, so with distinct state values a second hit
    // finds it changed and does nothing.
    if (creature::state(selfState) != stateCanKillFroze || !other.compareTag("magicFroze")) return;
    creature::setState(selfState, stateKilledFroze);
    using S = GameStates::gameStatesSpace0;
    if (isItDementot1ForKey2) creature::setState(st(S::zone1Key2), 2);
    if (isItDementot1ForKey6) creature::setState(st(S::zoneMainKey6), 2);
    if (isItDementot1ForkeyDoor27) creature::setState(st(S::keyDoor27), 2);
    if (eng::GameObject* ice = DementorDeadLedGO.get()) ice->setActive(true);
    setColliderEnabled(false);
    if (ICreatureLocation* l = Seam<ICreatureLocation>::get("killedDementorFroze"))
        l->killedDementorFroze();
    creature::playSound(309);
    creature::playSound(310);
    creature::completeHint(actionInd);
}

void DementorKillFrozeCollider::setColliderEnabled(bool on) {
    for (eng::Collider* c : gameObject().getComponents<eng::Collider>())
        if (!c->isTrigger()) c->setEnabled(on);
}

}  // namespace gh
