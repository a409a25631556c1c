#pragma once

#include "engine/core/Component.h"

namespace gh {

// Gives its object's image a soft-edged shape drawn at run time (a disc, a ring, a rounded
// box), so the HUD needs no picture files; the image's colour tints it. A rounded box is a
// nine-slice picture, so it fits any size.
class UiShape : public eng::Component {
  public:
    enum class Shape { circle, ring, roundedRect };
    Shape shape = Shape::circle;
    float thickness = 0.12f;  // ring: width as a fraction of the radius
    float cornerRadius = 12;  // rounded box: corner radius in interface units

    bool wantsFrameCalls() const override { return false; }
    void awake() override;
};

}  // namespace gh
