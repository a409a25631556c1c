#include "game/portals/PortalRaycastToHeroScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace gh {

void PortalRaycastToHeroScript::awake() {
    layerMask =
        eng::Layers::everything() & ~eng::Layers::mask({"Ignore Raycast", "ignoreShkafCamera"});
    RaycastTargetGO = eng::GameObject::find("heroFpsCapsule");
}

// Known before the first frame is drawn, so a screen never starts with a stale view.
void PortalRaycastToHeroScript::start() {
    check();
}

void PortalRaycastToHeroScript::fixedUpdate() {
    check();
}

void PortalRaycastToHeroScript::check() {
    // The hero may come later in the scene than the screen: look again until found.
    if (!RaycastTargetGO) RaycastTargetGO = eng::GameObject::find("heroFpsCapsule");
    const eng::GameObject* target = RaycastTargetGO.get();
    if (!target) {
        visibleForHero = false;
        return;
    }
    const eng::Vec3 from = transform().position();
    const eng::Vec3 to = target->transform().position();
    const float d = glm::distance(from, to);
    // Zones and volumes do not hide a screen. A ray that starts inside the capsule hits nothing,
    // yet a hero touching the screen sees it most of all: that is the frame he walks through.
    for (const eng::Collider* c :
         eng::Physics::overlapSphere(from, 0.01f, layerMask, eng::QueryTriggers::Ignore))
        if (&c->gameObject() == target) {
            visibleForHero = true;
            return;
        }
    eng::RaycastHit hit;
    visibleForHero = d > 1e-5f &&
                     eng::Physics::raycast(from, (to - from) / d, hit, d + 10, layerMask,
                                           eng::QueryTriggers::Ignore) &&
                     hit.gameObject() == target;
}

}  // namespace gh
