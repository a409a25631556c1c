/*
 * Links a location script to the shared game states. Enabling subscribes one listener under each
 * state's index written as text, so three states give "0", "1" and "2"; disabling removes them
 * before the script's own hook runs.
 */
#include "game/locations/LocationScriptBasic.h"

#include "game/core/EventManager.h"
#include "game/core/GameStates.h"

namespace gh {

void LocationScriptBasic::onEnable() {
    const GameStates* gs = GameStates::Instance.get();
    const int count = gs ? gs->getGameStatesCount() : 0;
    subscribed_.clear();
    subscribed_.reserve(count);
    for (int i = 0; i < count; ++i) {
        subscribed_.push_back(std::to_string(i));
        EventManager::StartListening(subscribed_.back(), stateListener());
    }
    myOnEnable();
}

void LocationScriptBasic::onDisable() {
    for (const auto& n : subscribed_) EventManager::StopListening(n, stateListener());
    subscribed_.clear();
    myOnDisable();
}

// Without a GameStates instance the answer is 1, while setState then drops the write silently.
int LocationScriptBasic::getState(int state) const {
    return GameStates::Instance ? GameStates::Instance->getSettledGameStateValue(state) : 1;
}

void LocationScriptBasic::setState(int state, int val, bool needSave, bool isHeroMadeEvent) {
    if (GameStates::Instance)
        GameStates::Instance->setGameStateValue(state, val, needSave, isHeroMadeEvent);
}

}  // namespace gh
