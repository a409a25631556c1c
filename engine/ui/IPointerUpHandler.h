#pragma once

#include "engine/ui/PointerHandler.h"

namespace eng {

// The finger that went down on the object was lifted, wherever it is now.
class IPointerUpHandler : public virtual PointerHandler {
  public:
    virtual void onPointerUp(PointerEventData& e) = 0;
};

}  // namespace eng
