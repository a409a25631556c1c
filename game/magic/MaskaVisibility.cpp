/*
 * Switches a target object as the mask goes on and off, with one flag choosing the direction.
 * start reads the mask's state once and subscribes; after that the two events drive showFor, and
 * disabling the component ends the subscription.
 */
#include "game/magic/MaskaVisibility.h"

#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/magic/MagicReloadBasic.h"

namespace gh {

void MaskaVisibility::listen(bool on) {
    const EventListener odel = EventListener::bind<&MaskaVisibility::maskaOdel>(this);
    const EventListener snyal = EventListener::bind<&MaskaVisibility::maskaSnyal>(this);
    if (on) {
        EventManager::StartListening(MyEventsNames::MASKA_ODEL, odel);
        EventManager::StartListening(MyEventsNames::MASKA_SNYAL, snyal);
    } else {
        EventManager::StopListening(MyEventsNames::MASKA_ODEL, odel);
        EventManager::StopListening(MyEventsNames::MASKA_SNYAL, snyal);
    }
}

void MaskaVisibility::showFor(bool worn) {
    // Equal values show the target, so it is also active when the mask is off and the flag is
    // false.
    if (eng::GameObject* g = targetGO.get()) g->setActive(worn == shownWhileWorn_);
}

void MaskaVisibility::start() {
    showFor(MagicReloadBasic::stateOf(MagicReloadBasic::Magic::maska) == 3);
    listen(true);
}

void MaskaVisibility::onEnable() {
    if (started()) listen(true);
}

void MaskaVisibility::onDisable() {
    listen(false);
}

void MaskaVisibility::maskaOdel(const std::string&, bool) {
    showFor(true);
}

void MaskaVisibility::maskaSnyal(const std::string&, bool) {
    showFor(false);
}

}  // namespace gh
