#pragma once

#include "engine/ui/PointerHandler.h"

namespace eng {

// A finger went down on the object.
class IPointerDownHandler : public virtual PointerHandler {
  public:
    virtual void onPointerDown(PointerEventData& e) = 0;
};

}  // namespace eng
