#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/MyStringEvent.h"

namespace gh {

// The game's publish/subscribe bus: one active instance serves the whole game.
class EventManager : public eng::Component {
  public:
    std::unordered_map<std::string, MyStringEvent> eventDictionary;

    // The manager, found in the loaded scenes on first use; logs an error when there is none.
    static EventManager* instance();
    // Whether there is a bus to listen on, found without an error (a template made on its own,
    // as the content checks make each one, has none).
    static bool IsAvailable();
    static void StartListening(const std::string& eventName, EventListener listener);
    static void StopListening(const std::string& eventName, const EventListener& listener);
    static void TriggerEvent(const std::string& eventName, bool flag);
    // How many listen to `eventName` now.
    static std::size_t ListenerCount(const std::string& eventName);

    void Init() {}
    bool wantsFrameCalls() const override { return false; }

    // Console tracing: called for every raised event while set.
    static inline std::function<void(const std::string&, bool)> tracer;

  private:
    static EventManager* find();
    static inline eng::Ref<EventManager> eventManager;
};

}  // namespace gh
