#pragma once

#include "engine/core/Component.h"

namespace eng {

// Fades a whole subtree and decides whether its elements take pointer events.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    bool wantsFrameCalls() const override { return false; }
};

}  // namespace eng
