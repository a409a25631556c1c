/*
 * Makes and removes the guide copies and hides them while the hero is down. show stores each new
 * copy in the ref it is given, and hide destroys that copy and empties the ref. The alive event
 * runs through heroAliveChanged to showAll, which covers all six guides.
 */
#include "game/ui/StartGameGuide.h"

#include "engine/core/Log.h"
#include "game/core/MyEventsNames.h"
#include "game/interaction/LocationManager.h"

namespace gh {

void StartGameGuide::show(const eng::Ref<eng::GameObject>& container,
                          const eng::TemplateRef& prefab, eng::Ref<eng::GameObject>& instance) {
    if (!prefab) {
        eng::log::warn("StartGameGuide: a guide has no template");
        return;
    }
    eng::GameObject* c = container.get();
    // Without a container the copy goes under this component's own object.
    if (eng::GameObject* made = eng::instantiate(prefab, c ? &c->transform() : &transform()))
        instance = made;
}

void StartGameGuide::hide(eng::Ref<eng::GameObject>& instance) {
    if (eng::GameObject* go = instance.get()) eng::destroy(go);
    instance.reset();
}

// Starting and stopping both build the listener here, so they name the same method and object.
EventListener StartGameGuide::aliveListener() {
    return EventListener::bind<&StartGameGuide::heroAliveChanged>(this);
}

void StartGameGuide::onEnable() {
    // The interface made on its own (as the content checks make it) has no bus to hear.
    if (EventManager::IsAvailable())
        EventManager::StartListening(MyEventsNames::HERO_ALIVE_CHANGED, aliveListener());
}

void StartGameGuide::onDisable() {
    EventManager::StopListening(MyEventsNames::HERO_ALIVE_CHANGED, aliveListener());
}

void StartGameGuide::heroAliveChanged(const std::string&, bool) {
    // The event's arguments are ignored; the hero's state is read afresh, so a repeated event does
    // no harm.
    if (const LocationManager* lm = LocationManager::Instance.get()) showAll(lm->IsHeroAlive());
}

void StartGameGuide::showAll(bool visible) {
    const std::pair<const eng::Ref<eng::GameObject>*, const eng::Ref<eng::GameObject>*> guides[] = {
        {&panelContRotateGO, &rotateGuide},
        {&panelContMoveGO, &moveGuide},
        {&listGuideContGO, &listGuide},
        {&handToInventoryContGO, &handToInventory},
        {&handToCellPanelItemContGO, &handToCellPanelItem},
        {&handToCellPanelClozeContGO, &handToCellPanelCloze}};
    // Hiding the container also hides a copy shown while the hero is down.
    for (const auto& [container, instance] : guides) {
        // The copy itself is switched only when there is no container to switch.
        eng::GameObject* go = container->get() ? container->get() : instance->get();
        if (go) go->setActive(visible);
    }
}

}  // namespace gh
