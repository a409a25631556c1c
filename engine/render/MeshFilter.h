#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

// The mesh an object's renderer draws.
class MeshFilter final : public Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace eng
