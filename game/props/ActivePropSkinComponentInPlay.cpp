/*
 * Switches a target object on or off when the event of its game state arrives. start() registers
 * the listener and then calls changeStateFunction() itself, to apply the loaded state at once and
 * without sound. Later events play their sound immediately, while the switch waits for the end of
 * the frame and then for the entry's delay, if it has one.
 */
#include "game/props/ActivePropSkinComponentInPlay.h"

#include "game/core/EventManager.h"
#include "game/props/PropEntries.h"
#include "game/sound/SoundManager.h"

namespace gh {

void ActivePropSkinComponentInPlay::listen(bool on) {
    // Keeps registration and removal paired, since both start() and onEnable() ask to listen.
    if (on == listening_) return;
    listening_ = on;
    auto l = EventListener::bind<&ActivePropSkinComponentInPlay::changeStateFunction>(this);
    if (on)
        EventManager::StartListening(std::to_string(actionID), l);
    else
        EventManager::StopListening(std::to_string(actionID), l);
}

void ActivePropSkinComponentInPlay::start() {
    listen(true);
    isOnStart = true;
    loadState();
    changeStateFunction(std::to_string(actionID), true);
    isOnStart = false;
}

void ActivePropSkinComponentInPlay::onEnable() {
    // Before start() has run this does nothing; start() makes the first registration.
    if (started()) listen(true);
}

void ActivePropSkinComponentInPlay::onDisable() {
    listen(false);
}

void ActivePropSkinComponentInPlay::setTarget(bool active) {
    if (eng::GameObject* go = targetGO.get()) go->setActive(active);
}

void ActivePropSkinComponentInPlay::changeStateFunction(const std::string& name,
                                                        bool isHeroMadeEvent) {
    if (!isMyStateEvent(name)) return;
    const StateValue* entry = firstEntryFor(stateValue, getState());
    if (!entry) return;
    if (isOnStart) {
        setTarget(entry->actState);
        return;
    }
    if (isHeroMadeEvent) SoundManager::PlaySound(entry->sound);
    startSequence(switchAtEndOfFrame(*entry));
}

// The entry is taken by value because the sequence goes on after the caller's pointer into
// stateValue is gone.
eng::Sequence ActivePropSkinComponentInPlay::switchAtEndOfFrame(StateValue entry) {
    co_await eng::endOfFrame();
    if (entry.actionDelay == 0) {
        // An immediate switch leaves a waiting one to land in its time.
        setTarget(entry.actState);
        co_return;
    }
    // A newer delayed switch replaces the waiting one: with a delay of 5 at second 0 and a delay
    // of 1 at second 2, only the second lands, at about second 3.
    waitingSwitch_.stop();
    waitingSwitch_ = startSequence(switchAfterDelay(entry.actState, entry.actionDelay));
}

eng::Sequence ActivePropSkinComponentInPlay::switchAfterDelay(bool active, float delay) {
    inWaitActionDelrayCorooutine = true;
    co_await eng::seconds(delay);
    inWaitActionDelrayCorooutine = false;
    setTarget(active);
}

}  // namespace gh
