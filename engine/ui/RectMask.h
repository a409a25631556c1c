#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

// Cuts everything under its element to the element's rect: drawing, and pointer events too,
// so a bar's inner image never shows, nor takes a press, outside its frame. Masks nest (the
// overlap of all of them). A turned element clips to the screen box around it.
class RectMask : public Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    // The element's rect on screen, in pixels.
    Rect screenRect() const;
};

}  // namespace eng
