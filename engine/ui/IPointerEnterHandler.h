#pragma once

#include "engine/ui/PointerHandler.h"

namespace eng {

// The finger came over the object or one of its children.
class IPointerEnterHandler : public virtual PointerHandler {
  public:
    virtual void onPointerEnter(PointerEventData& e) = 0;
};

}  // namespace eng
