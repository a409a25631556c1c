#pragma once

#include "engine/ui/PointerHandler.h"

namespace eng {

// The dragging finger was lifted.
class IEndDragHandler : public virtual PointerHandler {
  public:
    virtual void onEndDrag(PointerEventData& e) = 0;
};

}  // namespace eng
