#pragma once

#include "engine/ui/PointerHandler.h"

namespace eng {

// The finger that pressed the object moved past the drag threshold.
class IBeginDragHandler : public virtual PointerHandler {
  public:
    virtual void onBeginDrag(PointerEventData& e) = 0;
};

}  // namespace eng
