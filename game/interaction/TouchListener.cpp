/*
 * Picks the action a touch target offers in its present game state and runs it when the matching
 * button is pressed. updateTouchObjState compares the state stored under actionID with each
 * action's start state, keeps the match in currToucAction and reports button, price and outline.
 * The four press methods share announcePress, which tells callbacks, event listeners and the
 * location script before handing back currToucAction. So an update has to come before a press for
 * an action to run, while the announcement goes out even without one.
 */
#include "game/interaction/TouchListener.h"

#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/IEnergyModel.h"
#include "game/core/IOutline.h"
#include "game/core/Seam.h"
#include "game/interaction/ActionOnTouchChangeState.h"
#include "game/interaction/ActionOnTouchChangeStateAddItem.h"
#include "game/interaction/ActionOnTouchChangeStateAddUseItem.h"
#include "game/interaction/ActionOnTouchChangeStateUseItem.h"
#include "game/interaction/ActionOnTouchHeal.h"
#include "game/interaction/ActionOnTouchOpenLockEnergy.h"
#include "game/interaction/ActionOnTouchShowCanvasPanel.h"
#include "game/interaction/IPressFeedback.h"
#include "game/interaction/LocationManager.h"

namespace gh {

namespace {
// Without an energy model the price is 0, so the HUD callback still receives a number.
float priceOf(decEnergyType t) {
    IEnergyModel* e = Seam<IEnergyModel>::get("GetEnergyDecCount");
    return e ? e->GetEnergyDecCount(t) : 0.0f;
}
}  // namespace

const char* TouchListener::kindName(TouchListenType t) {
    switch (t) {
        case TouchListenType::UseHand:
            return "UseHand";
        case TouchListenType::heal:
            return "heal";
        case TouchListenType::solveOrBreak:
            return "solveOrBreak";
    }
    // Only a value cast from outside 1 to 3 gets here; the caller still receives printable text.
    return "?";
}

const char* TouchListener::buttonName(TouchTypeToUI t) {
    switch (t) {
        case TouchTypeToUI::none:
            return "none";
        case TouchTypeToUI::handUI:
            return "hand";
        case TouchTypeToUI::doorUI:
            return "door";
        case TouchTypeToUI::healUI:
            return "heal";
        case TouchTypeToUI::solveOrBreakUI:
            return "solveOrBreak";
    }
    return "none";
}

// Gathers the outlines once. setOutline works on this list alone, so an object put into
// listenOutlineObjs afterwards is not outlined.
void TouchListener::start() {
    for (const auto& r : listenOutlineObjs) {
        eng::GameObject* go = r.get();
        if (!go) continue;
        // addTo is itself a replaceable hook and may be unset, so it is tested before it is
        // called.
        if (!IOutline::addTo) {
            eng::log::debug("no outline component yet: {} has no outline", go->name);
            continue;
        }
        if (IOutline* o = IOutline::addTo(*go)) outlines_.emplace_back(o);
    }
}

void TouchListener::AddTouchAction(ITouchAction* action) {
    touchActionList.emplace_back(action);
}

void TouchListener::setOutline(bool on) {
    // Updates repeat while the target is touched; an unchanged value must not start or end the
    // outlines again.
    if (isOutLine == on) return;
    isOutLine = on;
    for (const auto& o : outlines_) {
        if (IOutline* p = o.get()) {
            if (on)
                p->startOutlene();
            else
                p->endOutLine();
        }
    }
}

void TouchListener::updateTouchObjState(const SetTouchIndicator& setTouchIndicator,
                                        const SetEnergyCount& setHealEnergyCount,
                                        const SetEnergyCount& setBreakEnergyCount) {
    // With no GameStates the state counts as 1, so actions that start in state 1 are still
    // offered.
    const int state = GameStates::Instance ? GameStates::Instance->getGameStateValue(actionID) : 1;
    TouchTypeToUI indicator = touchTypeToUI;
    bool matched = false;
    for (const auto& r : touchActionList) {
        ITouchAction* a = r.get();
        if (!a) continue;
        // A blocked state (a prop of it is moving) offers nothing.
        if (state == GameStates::tempGameStateValue) {
            setOutline(false);
            setTouchIndicator(TouchTypeToUI::none);
            return;
        }
        if (state != a->startState()) continue;
        matched = true;
        currToucAction = a;
        touchListenType = a->touchListenType();
        switch (touchListenType) {
            case TouchListenType::UseHand:
                // Only hand-kind actions are asked for useHandType, which chooses between the door
                // and the hand button.
                indicator = a->useHandType() == TypeOfUseHand::door ? TouchTypeToUI::doorUI
                                                                    : TouchTypeToUI::handUI;
                break;
            case TouchListenType::heal:
                // The price goes out before the indicator below, so the count is already set when
                // the button is requested.
                setHealEnergyCount(priceOf(a->priceType()));
                indicator = TouchTypeToUI::healUI;
                break;
            case TouchListenType::solveOrBreak:
                setBreakEnergyCount(priceOf(a->priceType()));
                indicator = TouchTypeToUI::solveOrBreakUI;
                break;
        }
        // Leaves the loop, so the first match in list order wins: with start states 1, 2, 2 and
        // state 2, the second action is taken and the third is not looked at.
        break;
    }
    // Actions, none of them for this state: the button stays away unless the press still
    // reaches someone (its callbacks, or a listener of its name), so the hand never promises
    // what a press would not do. A target without actions is the location script's by name.
    if (!matched && !touchActionList.empty() && !pressReachesAnyone())
        indicator = TouchTypeToUI::none;
    // The value can also be none because touchTypeToUI is none and no action replaced it; outline
    // and button go away together.
    if (indicator == TouchTypeToUI::none) {
        setOutline(false);
        setTouchIndicator(TouchTypeToUI::none);
        return;
    }
    setOutline(true);
    setTouchIndicator(indicator);
}

// Answers whether announcePress would have an audience, without firing anything: first the
// object's callbacks, then the listeners registered under its name.
bool TouchListener::pressReachesAnyone() const {
    if (!onPressed.empty()) return true;
    // Its own feedback components answer for themselves; any other listener of the name counts.
    std::size_t own = 0;
    for (const IPressFeedback* f : gameObject().getComponents<IPressFeedback>()) {
        if (!f->hearsPresses()) continue;
        if (f->reactsNow()) return true;
        // Counts a feedback component that listens but would not react now, so that the total
        // below can be corrected for it.
        ++own;
    }
    // With two listeners and one idle component of its own, 2 > 1 means somebody else hears the
    // press; with only the idle one, 1 > 1 is false.
    return EventManager::ListenerCount(gameObject().name) > own;
}

// After this a press is still announced, but runs no action until an update picks one again.
void TouchListener::objInTouchEnd() {
    currToucAction.reset();
    setOutline(false);
}

TouchListener::ITouchAction* TouchListener::announcePress() {
    onPressed.invoke();
    // Read after the callbacks: one of them may rename the object.
    const std::string pressed = gameObject().name;
    // The name is held as a copy, so a listener that renames the object here does not change what
    // the location manager receives.
    EventManager::TriggerEvent(pressed, true);
    if (LocationManager* lm = LocationManager::Instance.get())
        lm->objPressed(pressed);
    else
        eng::log::debug("no location manager: press of {} reaches no location script", pressed);
    // Read last on purpose: if a listener ended the touch meanwhile, the caller gets null and runs
    // nothing.
    return currToucAction.get();
}

void TouchListener::UseHandPressed() {
    ITouchAction* a = announcePress();
    if (!a) return;
    eng::log::info("UseHandPressed{}", kindName(a->touchListenType()));
    // The button pressed must fit the kind of the current action. On a mismatch the handler is
    // skipped, though the announcement has already gone out.
    if (a->touchListenType() != TouchListenType::UseHand) {
        eng::log::error(" так не должно быть !!!!");
        return;
    }
    a->onPressed();
}

void TouchListener::healPressed() {
    ITouchAction* a = announcePress();
    if (!a) return;
    if (a->touchListenType() != TouchListenType::heal) {
        eng::log::error(" так не должно быть !!!!");
        return;
    }
    a->onPressedHeal();
}

void TouchListener::breakPressed() {
    ITouchAction* a = announcePress();
    if (!a) return;
    if (a->touchListenType() != TouchListenType::solveOrBreak) {
        eng::log::error(" так не должно быть !!!!");
        return;
    }
    a->onPressedBreak();
}

// Solving and breaking share the kind solveOrBreak, so both presses pass the same check and differ
// only in the handler they call.
void TouchListener::solvePressed() {
    ITouchAction* a = announcePress();
    if (!a) return;
    if (a->touchListenType() != TouchListenType::solveOrBreak) {
        eng::log::error(" так не должно быть !!!!");
        return;
    }
    a->onPressedSolve();
}

// The name is read anew at each press, so the next one is announced under newName and listeners of
// the old name no longer hear it.
void TouchListener::changeobjNameToListeningPress(const std::string& newName) {
    gameObject().name = newName;
}

void TouchListener::setGameStateCommentText(const std::vector<std::string>& valueNames) {
    std::string text;
    // Index 0 is skipped: a list of "x", "closed", "open" gives "1-closed" and "2-open" on two
    // lines, and a list of one name or none gives empty text.
    for (std::size_t v = 1; v < valueNames.size(); ++v) {
        if (!text.empty()) text += "\n";
        text += std::to_string(v) + "-" + valueNames[v];
    }
    gameStateCommentText = std::move(text);
}

// This helper and those below only attach a component; none of them touches touchActionList
// itself.
void TouchListener::addComponentChangeSate() {
    gameObject().addComponent<ActionOnTouchChangeState>();
}
void TouchListener::addComponentChangeStateAddItem() {
    gameObject().addComponent<ActionOnTouchChangeStateAddItem>();
}
void TouchListener::addComponentChangeStateUseItem() {
    gameObject().addComponent<ActionOnTouchChangeStateUseItem>();
}
void TouchListener::addComponentChangeStateUseAddItem() {
    gameObject().addComponent<ActionOnTouchChangeStateAddUseItem>();
}
void TouchListener::addComponentShowCanvasPanel() {
    gameObject().addComponent<ActionOnTouchShowCanvasPanel>();
}
void TouchListener::addComponentActionOnTouchOpenLockEnergy() {
    gameObject().addComponent<ActionOnTouchOpenLockEnergy>();
}
void TouchListener::addComponentActionOnTouchHeal() {
    gameObject().addComponent<ActionOnTouchHeal>();
}

}  // namespace gh
