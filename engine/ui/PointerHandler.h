#pragma once

#include "engine/ui/PointerEventData.h"

namespace eng {

// Base of the pointer handler interfaces a component implements to take pointer events.
// Events go to the top-most element under the finger and bubble up its parents to the first
// object with an enabled component that handles them.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    // Lets a component that implements every interface take only some events (EventTrigger);
    // declining ones bubble on to the parents.
    virtual bool handlesPointerEvent(PointerEventType) const { return true; }
};

}  // namespace eng
