#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

enum class PointerEventType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
};

// One finger's state as the event system sees it; handlers get it with every event.
struct PointerEventData {
    int pointerId = 0;    // the finger id
    Vec2 position{0.0f};  // screen pixels, origin bottom-left
    Vec2 delta{0.0f};     // since the previous frame
    Vec2 pressPosition{0.0f};
    Ref<GameObject> pointerEnter;     // the top-most element under the finger
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the element hit at the press
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    Ref<GameObject> pointerCurrentRaycast;  // the element under the finger now
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // a down handler may clear it to drag at once (sliders)
};

}  // namespace eng
