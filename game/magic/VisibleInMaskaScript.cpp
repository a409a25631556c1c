/*
 * Switches the target object on or off as the mask goes on and comes off. The first state comes
 * from the mask's magic state in start; after that the MASKA_ODEL and MASKA_SNYAL events flip it
 * for as long as the component is enabled.
 */
#include "game/magic/VisibleInMaskaScript.h"

#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/magic/MagicReloadBasic.h"

namespace gh {

namespace {
void setShown(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* g = r.get()) g->setActive(on);
}
}  // namespace

void VisibleInMaskaScript::listen(bool on) {
    const EventListener odel = EventListener::bind<&VisibleInMaskaScript::maskaOdel>(this);
    const EventListener snyal = EventListener::bind<&VisibleInMaskaScript::maskaSnyal>(this);
    if (on) {
        EventManager::StartListening(MyEventsNames::MASKA_ODEL, odel);
        EventManager::StartListening(MyEventsNames::MASKA_SNYAL, snyal);
    } else {
        EventManager::StopListening(MyEventsNames::MASKA_ODEL, odel);
        EventManager::StopListening(MyEventsNames::MASKA_SNYAL, snyal);
    }
}

void VisibleInMaskaScript::start() {
    const bool worn = MagicReloadBasic::stateOf(MagicReloadBasic::Magic::maska) == 3;
    setShown(targetGO, worn);
    listen(true);
}

void VisibleInMaskaScript::onEnable() {
    // Before start has run there is nothing to do here: start subscribes by itself after setting
    // the first state, so subscribing here too would ask for the same handlers twice.
    if (started()) listen(true);
}

void VisibleInMaskaScript::onDisable() {
    listen(false);
}

void VisibleInMaskaScript::maskaOdel(const std::string&, bool) {
    setShown(targetGO, true);
}

void VisibleInMaskaScript::maskaSnyal(const std::string&, bool) {
    setShown(targetGO, false);
}

}  // namespace gh
