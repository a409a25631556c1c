#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gh {

// A taken item's picture flying into the inventory: it grows while it moves to the middle of
// the panel, shrinks back while it moves on to the inventory button, and is gone after 2.5 s.
class ItenAnimOnTakeScript : public eng::Component {
  public:
    // Shared by all take animations, so the tween names of two flights never collide.
    static inline int animInd = 0;

    bool wantsFrameCalls() const override { return false; }

    void takeAnim(const eng::Vec3& _pos1, const eng::Vec3& _pos2);

  private:
    eng::Sequence removeLater();
};

}  // namespace gh
