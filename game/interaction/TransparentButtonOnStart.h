#pragma once

#include "engine/core/Component.h"

namespace gh {

// Makes its object's image invisible on the first frame; the image still takes presses, so
// the object becomes an invisible button (or touch area).
class TransparentButtonOnStart : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    void start() override;
};

}  // namespace gh
