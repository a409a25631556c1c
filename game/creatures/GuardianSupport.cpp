/*
 * Null-tolerant helpers with which guardian scripts find the hero and switch objects on or off.
 */
#include "game/creatures/GuardianSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/locations/LocationScript1.h"

namespace gh::creature {

// Returns null when there is no location instance or it has no hero, so callers must check.
eng::Transform* heroOf(eng::Transform* own) {
    if (own) return own;
    const LocationScript1* l = LocationScript1::Instance.get();
    eng::GameObject* hero = l ? l->heroGO.get() : nullptr;
    return hero ? &hero->transform() : nullptr;
}

void setActive(eng::GameObject* go, bool on) {
    if (go) go->setActive(on);
}

}  // namespace gh::creature
