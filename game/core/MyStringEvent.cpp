/*
 * Delivers an event to its listeners while letting them add and remove listeners from inside the
 * call. Removal only flags an entry; compact() erases flagged entries once delivering_ is back to
 * zero, so indexes and references stay good during a delivery.
 */
#include "game/core/MyStringEvent.h"

#include <algorithm>

namespace gh {

void MyStringEvent::AddListener(EventListener l) {
    dropExpired();
    entries_.push_back({std::move(l), false});
}

void MyStringEvent::dropExpired() {
    for (auto& e : entries_) {
        if (!e.removed && e.listener.expired()) {
            e.removed = true;
            needsCompact_ = true;
        }
    }
    if (delivering_ == 0) compact();
}

void MyStringEvent::RemoveListener(const EventListener& l) {
    dropExpired();
    for (auto& e : entries_) {
        if (!e.removed && e.listener == l) {
            e.removed = true;
            needsCompact_ = true;
            // Only the first match goes, so a listener added twice must be removed twice.
            break;
        }
    }
    if (delivering_ == 0) compact();
}

void MyStringEvent::Invoke(const std::string& name, bool isHeroMadeEvent) {
    // A count, not a flag: a listener may invoke this same event again, and the inner delivery
    // must not compact under the outer loop.
    ++delivering_;
    // Fixed before the loop, so entries appended during it lie beyond the end.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.removed) continue;
        if (e.listener.expired()) {
            // Its object was destroyed while still registered: forget it, never call it.
            e.removed = true;
            needsCompact_ = true;
            continue;
        }
        e.listener(name, isHeroMadeEvent);
    }
    if (--delivering_ == 0) compact();
}

void MyStringEvent::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
        entries_.end());
}

std::size_t MyStringEvent::listenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const Entry& e) { return !e.removed && !e.listener.expired(); }));
}

}  // namespace gh
