#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class Transform;

// A link for agents from this object's position to `endPoint`, across what they cannot walk
// (a gap, a stair too steep). Baked into the navigation mesh with the scene's geometry.
class NavMeshLink : public Component {
  public:
    Ref<Transform> endPoint;
    float width = 1.0f;
    bool bidirectional = true;

    bool wantsFrameCalls() const override { return false; }
};

}  // namespace eng
