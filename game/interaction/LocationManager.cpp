/*
 * Keeps the scene's control mode, hero form and alive flag, and triggers an event after each is
 * written, so listeners that read the manager see the new value. awake publishes the instance and
 * releases temporary states; start then sets up the cell panel and restores the form from the
 * state table. Later form changes go through setGameControlType, which also moves the hero
 * controller in or out of the mouse form. When a collaborator is absent, the step that needs it is
 * skipped.
 */
#include "game/interaction/LocationManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/core/IHeroMoveController.h"
#include "game/core/IdecHealthHero.h"
#include "game/core/MyEventsNames.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/LocationScriptBasic.h"

namespace gh {

namespace {
constexpr int inUse = 3;  // the value of a magic-possession state while the magic is on

// The camera component of the main camera object, found by its content name so that this
// code does not depend on the renderer.
eng::Component* cameraOf(eng::GameObject* go) {
    if (!go) return nullptr;
    const eng::ComponentType* t = eng::TypeRegistry::instance().find("Camera");
    // An unregistered Camera type, or one without a finder, gives null, which the callers take as
    // no component to switch.
    return t && t->find ? t->find(*go) : nullptr;
}
}  // namespace

void LocationManager::awake() {
    Instance = this;
    // The state table outlives scenes; before any prop of this scene reads it.
    if (GameStates* gs = GameStates::Instance.get()) gs->releaseTempStates();
    // The controller is held by its interface, so a cross-cast is needed to reach its component
    // side and, from there, the health component. A null controller casts to null and idecHealth
    // stays unset.
    if (eng::Component* c = dynamic_cast<eng::Component*>(heroController.get()))
        idecHealth = c->getComponent<IdecHealthHero>();
}

void LocationManager::start() {
    if (InventoryManager::Instance)
        InventoryManager::Instance->initCellPanelOnStart();
    else
        eng::log::debug("no inventory manager: no cell panel to set up");
    restoreGameControlType();
}

void LocationManager::restoreGameControlType() {
    GameControlType type = GameControlType::basic;
    const GameSettings* s = GameSettings::Instance.get();
    const GameStates* gs = GameStates::Instance.get();
    if (s && gs && gs->hasTable()) {
        // The first match wins. If haveMaska and haveMagicMouse both hold 3, the type is maska; if
        // none of the four holds 3, it stays basic.
        if (gs->getSettledGameStateValue(s->haveMaska) == inUse)
            type = GameControlType::maska;
        else if (gs->getSettledGameStateValue(s->haveMantiya) == inUse)
            type = GameControlType::mantiya;
        else if (gs->getSettledGameStateValue(s->haveMagicFroze) == inUse)
            type = GameControlType::frozeMagic;
        else if (gs->getSettledGameStateValue(s->haveMagicMouse) == inUse)
            type = GameControlType::mouse;
    }
    currGameControlType = type;
    EventManager::TriggerEvent(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, true);
    // The event has already gone out when the controller is told, the reverse of
    // setGameControlType. The controller is also told when the form is not the mouse, so it starts
    // in step with the restored type.
    if (IHeroMoveController* h = heroController.get()) {
        if (type == GameControlType::mouse)
            h->setControlToMouseFast();
        else
            h->setControlToBasicFast();
    } else {
        eng::log::debug("no hero movement controller: control type {} not applied to it",
                        static_cast<int>(type));
    }
}

void LocationManager::setControlModeToDisable() {
    currControlMode = ControlTypeLoc::disable;
    EventManager::TriggerEvent(MyEventsNames::CONTROL_TYPE_LOCATION_CHANGED, true);
}

void LocationManager::setControlModeToHero() {
    currControlMode = ControlTypeLoc::hero;
    EventManager::TriggerEvent(MyEventsNames::CONTROL_TYPE_LOCATION_CHANGED, true);
}

void LocationManager::IsHeroAlive(bool alive) {
    isHeroAlive = alive;
    EventManager::TriggerEvent(MyEventsNames::HERO_ALIVE_CHANGED, true);
}

bool LocationManager::isGameControlModeForUseHand() const {
    return currGameControlType == GameControlType::basic ||
           currGameControlType == GameControlType::maska ||
           currGameControlType == GameControlType::mantiya;
}

void LocationManager::setGameControlType(GameControlType type) {
    const bool wasMouse = currGameControlType == GameControlType::mouse;
    const bool isMouse = type == GameControlType::mouse;
    // Only entering or leaving the mouse form concerns the controller: maska to mantiya compares
    // false with false and leaves it alone, while mouse to basic compares true with false and
    // calls setControlToBasic. During that call currGameControlType still holds the old type.
    if (wasMouse != isMouse) {
        if (IHeroMoveController* h = heroController.get()) {
            if (isMouse)
                h->setControlToMouse();
            else
                h->setControlToBasic();
        } else {
            eng::log::debug("no hero movement controller: mouse form switch skipped");
        }
    }
    currGameControlType = type;
    EventManager::TriggerEvent(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, true);
}

void LocationManager::hideMainCamera() {
    eng::GameObject* go = mainCameraGO.get();
    if (!go) return;
    // The component goes off before its object, and showMainCamera switches them on in the
    // opposite order.
    if (eng::Component* cam = cameraOf(go)) cam->setEnabled(false);
    go->setActive(false);
}

void LocationManager::showMainCamera() {
    eng::GameObject* go = mainCameraGO.get();
    if (!go) return;
    go->setActive(true);
    if (eng::Component* cam = cameraOf(go)) cam->setEnabled(true);
}

eng::Quat LocationManager::mainCameraRotation() const {
    const eng::GameObject* go = mainCameraGO.get();
    // The fallback is the identity rotation, so callers need no check for a missing camera.
    return go ? go->transform().rotation() : eng::Quat{1, 0, 0, 0};
}

void LocationManager::objPressed(const std::string& pressedObjName) {
    if (LocationScriptBasic* s = currLocationScript.get())
        s->objectPressed(pressedObjName);
    else
        eng::log::debug("no location script: press of {} not dispatched", pressedObjName);
}

}  // namespace gh
