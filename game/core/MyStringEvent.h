#pragma once

#include <deque>
#include <string>

#include "engine/core/Delegate.h"

namespace gh {

// A listener of the bus: called with the event name and the isHeroMadeEvent flag.
using EventListener = eng::Delegate<const std::string&, bool>;

// A multicast event. Listeners run in the order they were added. A listener removed during
// a delivery is not called again in it; one added during a delivery waits for the next. A
// listener whose object was destroyed without removing itself is dropped, never called.
class MyStringEvent {
  public:
    void AddListener(EventListener l);
    void RemoveListener(const EventListener& l);
    void Invoke(const std::string& name, bool isHeroMadeEvent);
    std::size_t listenerCount() const;

  private:
    struct Entry {
        EventListener listener;
        bool removed = false;
    };
    void compact();
    void dropExpired();
    // A deque keeps references to entries valid while listeners are appended mid-delivery.
    std::deque<Entry> entries_;
    int delivering_ = 0;
    bool needsCompact_ = false;
};

}  // namespace gh
