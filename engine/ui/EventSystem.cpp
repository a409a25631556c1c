/*
 * Turns each frame's touches into enter, exit, down, up, click and drag events, with one record
 * per finger kept between frames. process gathers the raycast targets once, lifts fingers missing
 * from the list, then hit-tests each touch and passes it on to enterExit, press, drag or release.
 * press picks the objects that own the finger, and drag and release deliver to those stored
 * objects rather than to whatever lies under the finger later.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
GameObject* parentOf(GameObject* go) {
    Transform* p = go->transform().parent();
    return p ? &p->gameObject() : nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
    if (!World::exists()) return nullptr;
    auto* ui = World::current().system<UiSystem>();
    return ui ? &ui->eventSystem() : nullptr;
}

bool EventSystem::isPointerOverUI(int fingerId) {
    const EventSystem* es = current();
    return es && es->pointerOverUI(fingerId);
}

bool EventSystem::pointerOverUI(int fingerId) const {
    // A negative id is tested afresh at the mouse position; a finger answers from the element that
    // was recorded for it when its touch was last processed.
    if (fingerId < 0) return raycast(Input::mousePosition()) != nullptr;
    auto it = pointers_.find(fingerId);
    return it != pointers_.end() && it->second.data.pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::pointer(int fingerId) const {
    auto it = pointers_.find(fingerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

std::vector<Graphic*> EventSystem::raycastAll(Vec2 screen) const {
    std::vector<Graphic*> targets;
    ui_.collectTargets(targets);
    std::vector<Graphic*> out;
    // The targets are walked from the back because later ones lie on top.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if ((*it)->hitTest(screen)) out.push_back(*it);
    return out;
}

GameObject* EventSystem::raycast(Vec2 screen) const {
    std::vector<Graphic*> targets;
    ui_.collectTargets(targets);
    return hit(screen, targets);
}

// Takes the target list as a parameter so that process can test every touch against one gathering.
GameObject* EventSystem::hit(Vec2 screen, const std::vector<Graphic*>& targets) const {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if ((*it)->hitTest(screen)) return &(*it)->gameObject();
    return nullptr;
}

void EventSystem::process(const std::vector<Touch>& touches) {
    // Both must be empty: with no touches but stored fingers left, those fingers still have to be
    // lifted below.
    if (touches.empty() && pointers_.empty()) return;
    targets_.clear();
    ui_.collectTargets(targets_);
    // Fingers that vanished without an end (input reset) are lifted without a click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        release(it->second, nullptr, true);
        enterExit(it->second, nullptr);
        it = pointers_.erase(it);
    }
    for (const Touch& t : touches) {
        // A finger already down when the interface came up only hovers: its press was not ours.
        const bool began = t.phase == TouchPhase::Began;
        // This has to be read before the next line, which creates the record when it is missing.
        const bool known = pointers_.count(t.fingerId) > 0;
        Pointer& p = pointers_[t.fingerId];
        PointerEventData& d = p.data;
        d.pointerId = t.fingerId;
        // A finger seen for the first time has no earlier position to compare with, so its delta
        // is zero. Later, moving from (100, 40) to (106, 40) gives (6, 0).
        d.delta = began || !known ? Vec2(0.0f) : t.position - d.position;
        d.position = t.position;
        GameObject* over = hit(t.position, targets_);
        d.pointerCurrentRaycast.reset(over);
        switch (t.phase) {
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (began) {  // a tap shorter than a frame still presses first
                    enterExit(p, over);
                    press(p, over);
                }
                // The lift comes before the exit, so up and click handlers still find the last
                // entered element in pointerEnter. The click test uses the element under the final
                // position.
                release(p, over, t.phase == TouchPhase::Canceled);
                enterExit(p, nullptr);
                pointers_.erase(t.fingerId);
                break;
            default:
                // Hover is brought up to date first, so an object gets its enter event before the
                // down event of the same touch.
                enterExit(p, over);
                if (began)
                    press(p, over);
                else
                    drag(p);
                break;
        }
    }
}

void EventSystem::cancelAll() {
    for (auto& [id, p] : pointers_) {
        release(p, nullptr, true);
        enterExit(p, nullptr);
    }
    pointers_.clear();
}

void EventSystem::enterExit(Pointer& p, GameObject* over) {
    PointerEventData& d = p.data;
    // A null target does not return early even if pointerEnter is empty: the entered element may
    // be gone while its parents are still in hovered and need their exit.
    if (over && d.pointerEnter.get() == over) return;
    // Keep the common part of the old and the new chain; leave the rest, enter the new part.
    std::vector<GameObject*> chain;
    for (GameObject* go = over; go; go = parentOf(go)) chain.push_back(go);
    auto inChain = [&](GameObject* go) {
        return std::find(chain.begin(), chain.end(), go) != chain.end();
    };
    std::vector<Ref<GameObject>> kept;
    for (auto& r : p.hovered) {
        GameObject* go = r.get();
        if (!go) continue;
        // Moving from an icon inside a button to a label beside that button, both under one panel,
        // sends exit to the icon and the button and enter to the label. The panel is in both
        // chains and gets neither.
        if (inChain(go)) {
            kept.push_back(r);
            continue;
        }
        execute<IPointerExitHandler>(go, PointerEventType::PointerExit, d,
                                     &IPointerExitHandler::onPointerExit);
    }
    // Changed between the two passes, so exit handlers see the old element and enter handlers the
    // new one.
    d.pointerEnter.reset(over);
    std::vector<Ref<GameObject>> hovered;
    for (auto it = chain.begin(); it != chain.end(); ++it) {
        GameObject* go = *it;
        const bool wasIn = std::any_of(kept.begin(), kept.end(),
                                       [&](const Ref<GameObject>& k) { return k.get() == go; });
        if (!wasIn)
            execute<IPointerEnterHandler>(go, PointerEventType::PointerEnter, d,
                                          &IPointerEnterHandler::onPointerEnter);
        hovered.push_back(Ref<GameObject>(go));
    }
    // The list is rebuilt from the new chain, which keeps it ordered from the element upwards for
    // the next comparison.
    p.hovered = std::move(hovered);
}

void EventSystem::press(Pointer& p, GameObject* over) {
    PointerEventData& d = p.data;
    // These are set before the down event goes out, so a down handler can change them for this
    // press, for example by clearing useDragThreshold.
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.rawPointerPress.reset(over);
    GameObject* target = executeHierarchy<IPointerDownHandler>(
        over, PointerEventType::PointerDown, d, &IPointerDownHandler::onPointerDown);
    // Without a down handler the nearest click handler owns the press; release needs a stored
    // object to send up and click to.
    if (!target) target = handlerOf<IPointerClickHandler>(over, PointerEventType::PointerClick);
    d.pointerPress.reset(target);
    // The drag target is searched for on its own, so it may be a parent of the pressed object,
    // such as a scrolling list around a button.
    d.pointerDrag.reset(handlerOf<IDragHandler>(over, PointerEventType::Drag));
}

void EventSystem::drag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* dragTarget = d.pointerDrag.get();
    if (!dragTarget) return;
    if (!d.dragging) {
        const Vec2 moved = d.position - d.pressPosition;
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100,
        // which is not below 100, so the drag begins.
        if (d.useDragThreshold && glm::dot(moved, moved) < dragThreshold * dragThreshold) return;
        execute<IBeginDragHandler>(dragTarget, PointerEventType::BeginDrag, d,
                                   &IBeginDragHandler::onBeginDrag);
        d.dragging = true;
    }
    // A drag taken by another object than the press cancels the press: no click follows.
    if (GameObject* pressed = d.pointerPress.get(); pressed && pressed != dragTarget) {
        execute<IPointerUpHandler>(pressed, PointerEventType::PointerUp, d,
                                   &IPointerUpHandler::onPointerUp);
        d.eligibleForClick = false;
        // Clearing the press keeps release from sending this object a second up event.
        d.pointerPress.reset();
        d.rawPointerPress.reset();
    }
    // A resting finger keeps its drag but sends no drag events.
    if (d.delta != Vec2(0.0f))
        execute<IDragHandler>(dragTarget, PointerEventType::Drag, d, &IDragHandler::onDrag);
}

void EventSystem::release(Pointer& p, GameObject* over, bool canceled) {
    PointerEventData& d = p.data;
    if (GameObject* pressed = d.pointerPress.get()) {
        execute<IPointerUpHandler>(pressed, PointerEventType::PointerUp, d,
                                   &IPointerUpHandler::onPointerUp);
        GameObject* clickTarget =
            handlerOf<IPointerClickHandler>(over, PointerEventType::PointerClick);
        // The nearest click handler under the lifted finger must be the pressed object. Sliding
        // from a button's label to its icon still clicks, while sliding off the button does not.
        if (!canceled && d.eligibleForClick && clickTarget == pressed)
            execute<IPointerClickHandler>(pressed, PointerEventType::PointerClick, d,
                                          &IPointerClickHandler::onPointerClick);
    }
    // An object that could have been dragged but never got a begin event gets no end event either.
    if (GameObject* dragged = d.pointerDrag.get(); dragged && d.dragging)
        execute<IEndDragHandler>(dragged, PointerEventType::EndDrag, d,
                                 &IEndDragHandler::onEndDrag);
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    d.dragging = false;
    d.eligibleForClick = false;
}

}  // namespace eng
