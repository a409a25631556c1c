/*
 * Makes the portal components known to the engine's type registry under string names. Each
 * component<T>() call opens the entry of one class and the chained calls add to it: field() ties a
 * name to a data member, op() ties a name to a method. The strings are separate from the C++
 * identifiers, so renaming a member in code leaves its registered name as it was. No state is kept
 * here; everything goes into the one registry instance.
 */
#include "engine/content/Callback.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "game/GameTypes.h"
#include "game/portals/MainCamera.h"
#include "game/portals/Portal.h"
#include "game/portals/PortalActionScript.h"
#include "game/portals/PortalActiveListenerScript.h"
#include "game/portals/PortalRaycastToHeroScript.h"
#include "game/portals/PortalTraveller.h"
#include "game/portals/PortalTriggerScript.h"
#include "game/portals/SkafCameraRaycaterScript.h"

namespace gh {

void registerPortalsTypes() {
    auto& r = eng::TypeRegistry::instance();
    r.component<Portal>("Portal")
        .field("linkedPortal", &Portal::linkedPortal)
        .field("screen", &Portal::screen)
        .field("recursionLimit", &Portal::recursionLimit)
        .field("nearClipOffset", &Portal::nearClipOffset)
        .field("nearClipLimit", &Portal::nearClipLimit)
        .field("playerCam", &Portal::playerCam)
        .op("setActiveState", &Portal::setActiveState);
    r.component<PortalTraveller>("PortalTraveller")
        .field("graphicsObject", &PortalTraveller::graphicsObject);
    r.component<PortalTriggerScript>("PortalTriggerScript")
        .field("jumpPositionGO", &PortalTriggerScript::jumpPositionGO)
        .field("fromJumpPositionGO", &PortalTriggerScript::fromJumpPositionGO)
        .field("jumpType", &PortalTriggerScript::type)  // "type" names the component itself
        .op("pressedMe", &PortalTriggerScript::pressedMe);
    // RaycastTargetGO and isHeroInRaycastTrigger have no entry: awake() and start() find the
    // target by name, and the trigger callbacks keep the flag.
    r.component<SkafCameraRaycaterScript>("SkafCameraRaycaterScript")
        .field("cameraGO", &SkafCameraRaycaterScript::cameraGO)
        .field("viewGO", &SkafCameraRaycaterScript::viewGO);
    r.component<MainCamera>("MainCamera").field("portals", &MainCamera::portals);
    // onTeleportComplete is a data member and InvokeAction a method, hence field() for the one and
    // op() for the other.
    r.component<PortalActionScript>("PortalActionScript")
        .field("onTeleportComplete", &PortalActionScript::onTeleportComplete)
        .op("InvokeAction", &PortalActionScript::InvokeAction);
    // Registered by name alone, with no fields or operations.
    r.component<PortalRaycastToHeroScript>("PortalRaycastToHeroScript");
    r.component<PortalActiveListenerScript>("PortalActiveListenerScript")
        .field("actionID", &PortalActiveListenerScript::actionID)
        .field("stateValue", &PortalActiveListenerScript::stateValue)
        .field("portal1", &PortalActiveListenerScript::portal1)
        .field("portal2", &PortalActiveListenerScript::portal2)
        .field("targetGO", &PortalActiveListenerScript::targetGO)
        .field("spaceID", &PortalActiveListenerScript::spaceID)
        .field("gameStateCommentText", &PortalActiveListenerScript::gameStateCommentText);
}

}  // namespace gh
