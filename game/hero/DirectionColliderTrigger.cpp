/*
 * Forwards enter and exit events of colliders tagged "hero" to the shared detector, passing
 * trigInd so that it can tell its volumes apart; without a detector they are dropped.
 */
#include "game/hero/DirectionColliderTrigger.h"

#include "engine/physics/Collider.h"
#include "game/hero/DirectionCollider.h"

namespace gh {

void DirectionColliderTrigger::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("hero")) return;
    if (DirectionCollider* m = masterScript.get()) m->trigEnter(trigInd);
}

void DirectionColliderTrigger::onTriggerExit(eng::Collider& other) {
    if (!other.gameObject().compareTag("hero")) return;
    if (DirectionCollider* m = masterScript.get()) m->trigExit(trigInd);
}

}  // namespace gh
