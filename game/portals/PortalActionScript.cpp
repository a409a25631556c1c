/*
 * PortalTraveller::Teleport calls this on the destination portal's object, after the move.
 */
#include "game/portals/PortalActionScript.h"

namespace gh {

void PortalActionScript::InvokeAction() {
    onTeleportComplete.invoke();
}

}  // namespace gh
