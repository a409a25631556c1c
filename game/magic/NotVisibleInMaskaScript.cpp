/*
 * Hides a target object while the mask is worn and shows it otherwise. start sets the first look
 * from the mask's state and subscribes to its two events, whose handlers then switch the target.
 */
#include "game/magic/NotVisibleInMaskaScript.h"

#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/magic/MagicReloadBasic.h"

namespace gh {

namespace {
void setShown(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* g = r.get()) g->setActive(on);
}
}  // namespace

void NotVisibleInMaskaScript::listen(bool on) {
    const EventListener odel = EventListener::bind<&NotVisibleInMaskaScript::maskaOdel>(this);
    const EventListener snyal = EventListener::bind<&NotVisibleInMaskaScript::maskaSnyal>(this);
    // Both branches must name the same handlers, or a disabled component would go on receiving
    // events.
    if (on) {
        EventManager::StartListening(MyEventsNames::MASKA_ODEL, odel);
        EventManager::StartListening(MyEventsNames::MASKA_SNYAL, snyal);
    } else {
        EventManager::StopListening(MyEventsNames::MASKA_ODEL, odel);
        EventManager::StopListening(MyEventsNames::MASKA_SNYAL, snyal);
    }
}

void NotVisibleInMaskaScript::start() {
    const bool worn = MagicReloadBasic::stateOf(MagicReloadBasic::Magic::maska) == 3;
    setShown(targetGO, !worn);
    listen(true);
}

void NotVisibleInMaskaScript::onEnable() {
    // Enabling can come before start, which subscribes by itself; without this test the handlers
    // would be registered twice.
    if (started()) listen(true);
}

void NotVisibleInMaskaScript::onDisable() {
    listen(false);
}

void NotVisibleInMaskaScript::maskaOdel(const std::string&, bool) {
    setShown(targetGO, false);
}

void NotVisibleInMaskaScript::maskaSnyal(const std::string&, bool) {
    setShown(targetGO, true);
}

}  // namespace gh
