/*
 * Keeps callback lists by pointer event type and runs the matching ones, exposing the event
 * through current_ while they run.
 */
#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace eng {

// The returned reference holds until triggers next grows.
CallbackList& EventTrigger::entry(PointerEventType type) {
    for (auto& e : triggers)
        if (e.eventID == type) return e.callback;
    triggers.push_back(Entry{type, {}});
    return triggers.back().callback;
}

void EventTrigger::addListener(PointerEventType type, Delegate<> listener) {
    entry(type).addListener(std::move(listener));
}

bool EventTrigger::handlesPointerEvent(PointerEventType type) const {
    return std::any_of(triggers.begin(), triggers.end(),
                       [type](const Entry& e) { return e.eventID == type; });
}

void EventTrigger::run(PointerEventType type, PointerEventData& e) {
    const PointerEventData* outer = current_;
    current_ = &e;
    // Entries may be added by a listener; walk by index.
    for (std::size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) {
            // The copy stays put if a listener adds an entry and the vector moves its elements.
            const CallbackList list = triggers[i].callback;
            list.invoke();
        }
    // Restoring the previous event, not null, lets an event delivered inside a listener return to
    // the outer one.
    current_ = outer;
}

}  // namespace eng
