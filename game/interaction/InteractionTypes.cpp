/*
 * Registers the interaction enums and components with the type registry, so that their fields and
 * ops can be reached by name. The templates hold field lists that several action types share, and
 * they nest: the hand list extends the common one, and the use-item list extends the hand one.
 * registerInteractionTypes handles the enums first, then the touch target, its actions and last
 * the location components. The strings are separate from the C++ identifiers, so renaming a member
 * does not change the name it is registered under.
 */
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/core/IHeroMoveController.h"
#include "game/interaction/ActionOnTouchChangeState.h"
#include "game/interaction/ActionOnTouchChangeStateAddItem.h"
#include "game/interaction/ActionOnTouchChangeStateAddUseItem.h"
#include "game/interaction/ActionOnTouchChangeStateUseItem.h"
#include "game/interaction/ActionOnTouchHeal.h"
#include "game/interaction/ActionOnTouchOpenLockEnergy.h"
#include "game/interaction/ActionOnTouchShowCanvasPanel.h"
#include "game/interaction/ChangeGameControlTypeListener.h"
#include "game/interaction/LocationManager.h"
#include "game/interaction/TouchListener.h"
#include "game/locations/LocationScriptBasic.h"

namespace gh {

namespace {
// B is the builder that r.component returns for one action class. As a template, one list of
// TouchActionBase members serves different action classes, and returning the builder lets the
// caller chain further fields. A field added here reaches all seven action types registered below.
template <class B>
B& commonActionFields(B& b) {
    return b.field("currtState", &TouchActionBase::currtState)
        .field("targetState", &TouchActionBase::targetState)
        .field("isSavedTragetState", &TouchActionBase::isSavedTragetState)
        .field("actionComplete", &TouchActionBase::actionComplete)
        .field("needAdditionalAction", &TouchActionBase::needAdditionalAction)
        .field("actionIDAdd", &TouchActionBase::actionIDAdd)
        .field("targetStateAdd", &TouchActionBase::targetStateAdd)
        .field("isSavedTragetStateAdd", &TouchActionBase::isSavedTragetStateAdd);
}

// For the actions that carry touchListenTypeUseHand; the heal and lock actions skip this layer and
// take the common fields directly.
template <class B>
B& handActionFields(B& b) {
    return commonActionFields(b).field("touchListenTypeUseHand",
                                       &ActionOnTouchBasic::touchListenTypeUseHand);
}

// Used for ActionOnTouchChangeStateUseItem and ActionOnTouchChangeStateAddUseItem. The member
// pointers name the first class, so the second has to keep inheriting those members from it.
template <class B>
B& useItemFields(B& b) {
    return handActionFields(b)
        .field("itemForRemoveID", &ActionOnTouchChangeStateUseItem::itemForRemoveID)
        .field("needRemoveItemAfterAction",
               &ActionOnTouchChangeStateUseItem::needRemoveItemAfterAction)
        .field("needTriggerStateEvent", &ActionOnTouchChangeStateUseItem::needTriggerStateEvent)
        .field("targetStateIfNot", &ActionOnTouchChangeStateUseItem::targetStateIfNot)
        .field("isSavedTragetStateIfNot",
               &ActionOnTouchChangeStateUseItem::isSavedTragetStateIfNot);
}

// Calls no other list, because these members belong to CanvasPanelOpener and not to the action
// base. It adds to whatever builder it is given, which lets a hand action and the lock action both
// use it.
template <class B>
B& panelFields(B& b) {
    return b.field("panelPrefab", &CanvasPanelOpener::panelPrefab)
        .field("panelGO", &CanvasPanelOpener::panelGO)
        .field("hasDelegate", &CanvasPanelOpener::hasDelegate);
}
}  // namespace

void registerInteractionTypes() {
    auto& r = eng::TypeRegistry::instance();
    // Each number is the value its name stands for, so these pairs must be kept in step with the
    // C++ enum. This enum and the next start at 1, which leaves 0 without a name.
    r.enumeration<TouchListener::TouchListenType>(
        "TouchListener.TouchListenType", {{"UseHand", 1}, {"heal", 2}, {"solveOrBreak", 3}});
    r.enumeration<TouchListener::TypeOfUseHand>("TouchListener.TypeOfUseHand",
                                                {{"hand", 1}, {"door", 2}});
    r.enumeration<TouchListener::TouchTypeToUI>(
        "TouchListener.TouchTypeToUI",
        {{"none", 0}, {"handUI", 1}, {"doorUI", 2}, {"healUI", 3}, {"solveOrBreakUI", 4}});
    r.enumeration<LocationManager::ControlTypeLoc>("LocationManager.ControlTypeLoc",
                                                   {{"disable", 0}, {"hero", 1}});
    // The same five values as the enum in LocationManager; a value added there has no name here
    // until it is listed.
    r.enumeration<LocationManager::GameControlType>(
        "LocationManager.GameControlType",
        {{"basic", 1}, {"maska", 2}, {"mantiya", 3}, {"frozeMagic", 4}, {"mouse", 5}});

    r.component<TouchListener>("TouchListener")
        .field("actionID", &TouchListener::actionID)
        .field("touchTypeToUI", &TouchListener::touchTypeToUI)
        .field("listenOutlineObjs", &TouchListener::listenOutlineObjs)
        .field("onPressed", &TouchListener::onPressed)
        .field("spaceID", &TouchListener::spaceID)
        .field("gameStateCommentText", &TouchListener::gameStateCommentText)
        .op("changeobjNameToListeningPress", &TouchListener::changeobjNameToListeningPress)
        .op("Execute", &TouchListener::Execute)
        .op("UseHandPressed", &TouchListener::UseHandPressed)
        .op("healPressed", &TouchListener::healPressed)
        .op("breakPressed", &TouchListener::breakPressed)
        .op("solvePressed", &TouchListener::solvePressed);

    // The builder is kept in a named variable because the helpers take B&, and a temporary cannot
    // bind to a non-const reference.
    auto change = r.component<ActionOnTouchChangeState>("ActionOnTouchChangeState");
    handActionFields(change);
    auto add = r.component<ActionOnTouchChangeStateAddItem>("ActionOnTouchChangeStateAddItem");
    handActionFields(add).field("itemForAddID", &ActionOnTouchChangeStateAddItem::itemForAddID);
    auto use = r.component<ActionOnTouchChangeStateUseItem>("ActionOnTouchChangeStateUseItem");
    useItemFields(use);
    auto addUse =
        r.component<ActionOnTouchChangeStateAddUseItem>("ActionOnTouchChangeStateAddUseItem");
    // The added item is chained here and not inside useItemFields, since
    // ActionOnTouchChangeStateUseItem takes that list without it.
    useItemFields(addUse).field("itemForAddID", &ActionOnTouchChangeStateAddUseItem::itemForAddID);
    auto panel = r.component<ActionOnTouchShowCanvasPanel>("ActionOnTouchShowCanvasPanel");
    panelFields(handActionFields(panel));
    auto heal = r.component<ActionOnTouchHeal>("ActionOnTouchHeal");
    commonActionFields(heal).field("decEnergyType", &ActionOnTouchHeal::decEnergyType);
    auto lock = r.component<ActionOnTouchOpenLockEnergy>("ActionOnTouchOpenLockEnergy");
    // The calls run from the inside out: eight common fields, then three panel fields, then the
    // five of this class, 16 in all.
    panelFields(commonActionFields(lock))
        .field("targetStateSolve", &ActionOnTouchOpenLockEnergy::targetStateSolve)
        .field("targetStateBreak", &ActionOnTouchOpenLockEnergy::targetStateBreak)
        .field("decEnergyType", &ActionOnTouchOpenLockEnergy::decEnergyType)
        .field("soundOnSolve", &ActionOnTouchOpenLockEnergy::soundOnSolve)
        .field("soundOnBreak", &ActionOnTouchOpenLockEnergy::soundOnBreak);

    // currControlMode, currGameControlType and idecHealth are not registered; the manager's own
    // methods set them at run time.
    r.component<LocationManager>("LocationManager")
        .field("mainCameraGO", &LocationManager::mainCameraGO)
        .field("outlineShader", &LocationManager::outlineShader)
        .field("outLineColor", &LocationManager::outLineColor)
        .field("heroController", &LocationManager::heroController)
        .field("currLocationScript", &LocationManager::currLocationScript)
        .op("setControlModeToDisable", &LocationManager::setControlModeToDisable)
        .op("setControlModeToHero", &LocationManager::setControlModeToHero)
        .op("hideMainCamera", &LocationManager::hideMainCamera)
        .op("showMainCamera", &LocationManager::showMainCamera);
    r.component<ChangeGameControlTypeListener>("ChangeGameControlTypeListener")
        .field("activeControlType", &ChangeGameControlTypeListener::activeControlType)
        .field("selfGO", &ChangeGameControlTypeListener::selfGO)
        .op("activateMe", &ChangeGameControlTypeListener::activateMe);
}

}  // namespace gh
