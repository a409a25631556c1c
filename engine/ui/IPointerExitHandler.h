#pragma once

#include "engine/ui/PointerHandler.h"

namespace eng {

// The finger left the object (or was lifted over it).
class IPointerExitHandler : public virtual PointerHandler {
  public:
    virtual void onPointerExit(PointerEventData& e) = 0;
};

}  // namespace eng
