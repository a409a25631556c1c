#pragma once

#include <map>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Graphic;
class UiSystem;

// Turns touches into pointer events on interface objects, one independent pointer per finger
// id. A press goes to the top-most raycast target under the finger and bubbles up to the first
// object that handles it; that object owns the finger until it is lifted: its up, drag and
// end-drag events go there wherever the finger is, and only that finger can click it.
// Answers whether a finger is over the interface (the look control ignores such fingers).
class EventSystem {
  public:
    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    // The current world's event system; null when the world has no interface.
    static EventSystem* current();
    // Whether the finger (as of this frame's input) is over an interface element that takes
    // pointer events; -1 asks about the mouse pointer's position.
    static bool isPointerOverUI(int fingerId);
    bool pointerOverUI(int fingerId) const;

    // Moving past this many pixels starts a drag.
    float dragThreshold = 10;

    // One frame of touches (all fingers down this frame, as Input lists them).
    void process(const std::vector<Touch>& touches);
    // Lifts every finger without clicks (a scene change, focus lost).
    void cancelAll();
    const PointerEventData* pointer(int fingerId) const;

    // Interface elements under a screen point that take pointer events, top-most first.
    std::vector<Graphic*> raycastAll(Vec2 screen) const;
    GameObject* raycast(Vec2 screen) const;

    // Delivers an event to the handlers on one object; true when one took it.
    template <class I>
    static bool execute(GameObject* go, PointerEventType type, PointerEventData& e,
                        void (I::*fn)(PointerEventData&));
    // Delivers an event to the first object, from `start` up its parents, that handles it.
    template <class I>
    static GameObject* executeHierarchy(GameObject* start, PointerEventType type,
                                        PointerEventData& e, void (I::*fn)(PointerEventData&));
    // The first object from `start` up that would take the event.
    template <class I>
    static GameObject* handlerOf(GameObject* start, PointerEventType type);

  private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // entered objects, from the element up
    };
    GameObject* hit(Vec2 screen, const std::vector<Graphic*>& targets) const;
    void enterExit(Pointer& p, GameObject* over);
    void press(Pointer& p, GameObject* over);
    void drag(Pointer& p);
    void release(Pointer& p, GameObject* over, bool canceled);

    UiSystem& ui_;
    std::map<int, Pointer> pointers_;
    std::vector<Graphic*> targets_;
};

template <class I>
bool EventSystem::execute(GameObject* go, PointerEventType type, PointerEventData& e,
                          void (I::*fn)(PointerEventData&)) {
    if (!go) return false;
    // A handler may add components; walk a copy.
    std::vector<Component*> comps;
    for (const auto& c : go->components()) comps.push_back(c.get());
    bool handled = false;
    for (Component* c : comps) {
        if (!c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<I*>(c);
        if (!h || !h->handlesPointerEvent(type)) continue;
        (h->*fn)(e);
        handled = true;
    }
    return handled;
}

template <class I>
GameObject* EventSystem::handlerOf(GameObject* start, PointerEventType type) {
    for (GameObject* go = start; go;
         go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            auto* h = dynamic_cast<I*>(c.get());
            if (h && h->handlesPointerEvent(type)) return go;
        }
    }
    return nullptr;
}

template <class I>
GameObject* EventSystem::executeHierarchy(GameObject* start, PointerEventType type,
                                          PointerEventData& e, void (I::*fn)(PointerEventData&)) {
    GameObject* go = handlerOf<I>(start, type);
    if (go) execute<I>(go, type, e, fn);
    return go;
}

}  // namespace eng
