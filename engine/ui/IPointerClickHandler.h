#pragma once

#include "engine/ui/PointerHandler.h"

namespace eng {

// Down and up on the same object without a drag taking the press.
class IPointerClickHandler : public virtual PointerHandler {
  public:
    virtual void onPointerClick(PointerEventData& e) = 0;
};

}  // namespace eng
