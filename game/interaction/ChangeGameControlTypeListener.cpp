/*
 * Shows or hides selfGO by looking up the current control type in a list. The event is only a
 * prompt to look again, and its arguments are ignored. The listening_ flag lets the life-cycle
 * methods ask for a state without registering twice.
 */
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

bool ChangeGameControlTypeListener::hidesItself() const {
    const eng::GameObject* target = selfGO.get();
    if (!target) return false;
    // The walk starts at this object and goes up through its parents, so a selfGO that is a child
    // or stands elsewhere gives false.
    for (const eng::Transform* t = &transform(); t; t = t->parent())
        if (&t->gameObject() == target) return true;
    return false;
}

void ChangeGameControlTypeListener::listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    if (on)
        EventManager::StartListening(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, listenerOf(this));
    else
        EventManager::StopListening(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, listenerOf(this));
}

void ChangeGameControlTypeListener::awake() {
    wholeLife_ = hidesItself();
    if (wholeLife_) listen(true);
}

void ChangeGameControlTypeListener::onEnable() {
    // Changes nothing if awake has already started listening.
    listen(true);
}

void ChangeGameControlTypeListener::onDisable() {
    if (!wholeLife_) listen(false);
}

void ChangeGameControlTypeListener::onDestroy() {
    listen(false);
}

void ChangeGameControlTypeListener::gameControlTypeChanged(const std::string&, bool) {
    apply();
}

void ChangeGameControlTypeListener::activateMe(bool active) {
    if (eng::GameObject* go = selfGO.get()) go->setActive(active);
}

void ChangeGameControlTypeListener::apply() {
    // Without a location manager the object keeps its present visibility.
    const LocationManager* lm = LocationManager::Instance.get();
    if (!lm) return;
    // An empty list matches no type, so the object is then hidden.
    const bool on = std::find(activeControlType.begin(), activeControlType.end(),
                              lm->currGameControlType) != activeControlType.end();
    activateMe(on);
}

}  // namespace gh
