/*
 * Forwards hits by the freezing ball, from collisions and triggers alike, to NevidimkaZone1Script.
 */
#include "game/creatures/NevidimkaZone1HitMagicColliderScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace gh {

void NevidimkaZone1HitMagicColliderScript::onCollisionEnter(const eng::Collision& c) {
    if (c.gameObject) hit(*c.gameObject);
}

void NevidimkaZone1HitMagicColliderScript::onTriggerEnter(eng::Collider& other) {
    hit(other.gameObject());
}

void NevidimkaZone1HitMagicColliderScript::hit(const eng::GameObject& other) {
    // Logged before the tag check, so objects with other tags appear in the log too.
    eng::log::info("nevidimka hit by {}", other.tag);
    if (!other.compareTag("magicFroze")) return;
    if (NevidimkaZone1Script* g = generalScript.get()) g->onHitFrozeMagic();
}

}  // namespace gh
