#include "game/portals/PortalTriggerScript.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/IMainLocationScript.h"
#include "game/core/Seam.h"

namespace gh {

void PortalTriggerScript::pressedMe() {
    eng::Collider* own = getComponent<eng::Collider>();
    if (!own) {
        eng::log::error("PortalTriggerScript on '{}': no collider to hand to the hero", name());
        return;
    }
    if (IMainLocationScript* loc = Seam<IMainLocationScript>::get("heroTouchPortal"))
        loc->heroTouchPortal(*own);
}

}  // namespace gh
