/*
 * Turns the value of one game state into the on or off state of two portals. An event named by the
 * decimal actionID makes changeStateFunction read the current value and pick its entry. At start
 * the result is applied at once and without sound; later changes wait in a sequence for the end of
 * the frame, then for the entry's delay.
 */
#include "game/portals/PortalActiveListenerScript.h"

#include <charconv>

#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/portals/Portal.h"
#include "game/props/PropEntries.h"
#include "game/sound/SoundManager.h"

namespace gh {

void PortalActiveListenerScript::listen(bool on) {
    // Keeps one subscription at most, and makes a stop without one do nothing.
    if (on == listening_) return;
    listening_ = on;
    auto l = EventListener::bind<&PortalActiveListenerScript::changeStateFunction>(this);
    if (on)
        EventManager::StartListening(std::to_string(actionID), l);
    else
        EventManager::StopListening(std::to_string(actionID), l);
}

void PortalActiveListenerScript::start() {
    listen(true);
    isOnStart = true;
    if (GameStates::Instance) GameStates::Instance->loadGameStateValue(actionID);
    changeStateFunction(std::to_string(actionID), true);
    isOnStart = false;
}

void PortalActiveListenerScript::onEnable() {
    // Before start has run this does nothing, as start subscribes by itself.
    if (started()) listen(true);
}

void PortalActiveListenerScript::onDisable() {
    listen(false);
}

void PortalActiveListenerScript::changeStateFunction(const std::string& _s, bool isHeroMadeEvent) {
    int n = 0;
    const char* b = _s.data();
    const char* e = b + _s.size();
    auto [p, ec] = std::from_chars(b, e, n);
    // The whole name must be the number: with actionID 12, "12" passes, while "12a", "13" and an
    // empty name stop here.
    if (ec != std::errc() || p != e || n != actionID) return;
    const int value = GameStates::Instance ? GameStates::Instance->getGameStateValue(actionID) : 1;
    const StateValue* entry = firstEntryFor(stateValue, value);
    if (!entry) return;
    if (isOnStart) {
        switchPortals(entry->actState);
        return;
    }
    if (isHeroMadeEvent) SoundManager::PlaySound(entry->sound);
    startSequence(switchAtEndOfFrame(*entry));
}

// The entry is taken by value because the sequence goes on after the caller has returned.
eng::Sequence PortalActiveListenerScript::switchAtEndOfFrame(StateValue entry) {
    co_await eng::endOfFrame();
    if (entry.actionDelay == 0) {
        switchPortals(entry.actState);
        co_return;
    }
    // A later delayed switch replaces the one still waiting, and its delay counts from zero.
    waitActionDewlayCoroutine.stop();
    inWaitActionDelrayCorooutine = true;
    waitActionDewlayCoroutine = startSequence(waitActionDewlay(entry.actState, entry.actionDelay));
}

eng::Sequence PortalActiveListenerScript::waitActionDewlay(bool state, float delay) {
    co_await eng::seconds(delay);
    inWaitActionDelrayCorooutine = false;
    switchPortals(state);
}

void PortalActiveListenerScript::switchPortals(bool state) {
    if (Portal* p = portal1.get()) p->setActiveState(state);
    if (Portal* p = portal2.get()) p->setActiveState(state);
}

}  // namespace gh
