#include "game/interaction/ChangeGameControlTypeListener.h"

#include <algorithm>

#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"

namespace gh {

namespace {
EventListener listenerOf(ChangeGameControlTypeListener* l) {
    return EventListener::bind<&ChangeGameControlTypeListener::gameControlTypeChanged>(l);
}
}  // namespace

void ChangeGameControlTypeListener::onEnable() {
    EventManager::StartListening(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, listenerOf(this));
}

void ChangeGameControlTypeListener::onDisable() {
    EventManager::StopListening(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, listenerOf(this));
}

void ChangeGameControlTypeListener::gameControlTypeChanged(const std::string&, bool) {
    apply();
}

void ChangeGameControlTypeListener::activateMe(bool active) {
    if (eng::GameObject* go = selfGO.get()) go->setActive(active);
}

void ChangeGameControlTypeListener::apply() {
    const LocationManager* lm = LocationManager::Instance.get();
    if (!lm) return;
    const bool on = std::find(activeControlType.begin(), activeControlType.end(),
                              lm->currGameControlType) != activeControlType.end();
    activateMe(on);
}

}  // namespace gh
