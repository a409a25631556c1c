#pragma once

#include "engine/ui/PointerHandler.h"

namespace eng {

// Every frame the dragging finger moves.
class IDragHandler : public virtual PointerHandler {
  public:
    virtual void onDrag(PointerEventData& e) = 0;
};

}  // namespace eng
