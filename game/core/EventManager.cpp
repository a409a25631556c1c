/*
 * Delivers named events, each with a flag, to the listeners held in one manager's dictionary. The
 * static functions share a cached reference to that manager. Subscribing and triggering search the
 * loaded objects when the reference is empty, while unsubscribing and counting use only a manager
 * already found.
 */
#include "game/core/EventManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace gh {

EventManager* EventManager::find() {
    if (EventManager* m = eventManager.get()) return m;
    for (eng::GameObject* go : eng::World::current().objects()) {
        // Inactive objects and disabled components are passed over, so a manager that is switched
        // off is not adopted.
        if (!go->activeInHierarchy()) continue;
        if (auto* m = go->getComponent<EventManager>(); m && m->enabled()) {
            eventManager = m;
            m->Init();
            return m;
        }
    }
    return nullptr;
}

EventManager* EventManager::instance() {
    if (EventManager* m = find()) return m;
    eng::log::error(
        "There needs to be one active EventManager script on a GameObject in your scene.");
    return nullptr;
}

bool EventManager::IsAvailable() {
    return find() != nullptr;
}

void EventManager::StartListening(const std::string& eventName, EventListener listener) {
    EventManager* m = instance();
    if (!m) return;
    // The first subscription creates the entry; the other functions use find(), so asking about an
    // unknown name adds nothing.
    m->eventDictionary[eventName].AddListener(std::move(listener));
}

std::size_t EventManager::ListenerCount(const std::string& eventName) {
    const EventManager* m = eventManager.get();
    if (!m) return 0;
    auto it = m->eventDictionary.find(eventName);
    return it == m->eventDictionary.end() ? 0 : it->second.listenerCount();
}

void EventManager::StopListening(const std::string& eventName, const EventListener& listener) {
    // Never searches: during tear-down the manager may already be gone.
    EventManager* m = eventManager.get();
    if (!m) return;
    auto it = m->eventDictionary.find(eventName);
    if (it != m->eventDictionary.end()) it->second.RemoveListener(listener);
}

void EventManager::TriggerEvent(const std::string& eventName, bool flag) {
    // Runs before the manager is looked up, so an event raised without one is still traced.
    if (tracer) tracer(eventName, flag);
    EventManager* m = instance();
    if (!m) return;
    auto it = m->eventDictionary.find(eventName);
    if (it != m->eventDictionary.end()) it->second.Invoke(eventName, flag);
}

}  // namespace gh
