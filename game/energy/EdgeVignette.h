#pragma once

#include "engine/core/Component.h"

namespace gh {

// Gives its object's image a picture that is clear in the middle and dark toward the edges,
// drawn at run time; the image's colour tints it and its group's opacity sets how deep.
class EdgeVignette : public eng::Component {
  public:
    float inner = 0.45f;  // clear out to this fraction of the half-diagonal
    float outer = 1.05f;  // fully dark from here
    bool wantsFrameCalls() const override { return false; }
    void awake() override;
};

}  // namespace gh
