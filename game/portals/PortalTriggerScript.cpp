#include "game/portals/PortalTriggerScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/IMainLocationScript.h"
#include "game/core/Seam.h"
#include "game/interaction/LocationManager.h"

namespace gh {

bool PortalTriggerScript::pressable() const {
    const eng::Collider* own = getComponent<eng::Collider>();
    // A portal that is not open has its trigger switched off (or hidden): walking in would
    // not jump, so pressing does not either.
    if (!own || !own->enabled() || !gameObject().activeInHierarchy()) return false;
    const LocationManager* lm = LocationManager::Instance.get();
    return !lm || (lm->isControlModeHero() && lm->IsHeroAlive());
}

void PortalTriggerScript::pressedMe() {
    eng::Collider* own = getComponent<eng::Collider>();
    if (!own) {
        eng::log::error("PortalTriggerScript on '{}': no collider to hand to the hero", name());
        return;
    }
    if (!pressable()) {
        eng::log::debug(
            "PortalTriggerScript on '{}': pressed while shut or out of the hero's "
            "hands, nothing happens",
            name());
        return;
    }
    if (IMainLocationScript* loc = Seam<IMainLocationScript>::get("heroTouchPortal"))
        loc->heroTouchPortal(*own);
}

}  // namespace gh
