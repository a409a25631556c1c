#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace eng {

// The six planes of a camera's view volume, normals pointing inwards.
class Frustum {
  public:
    struct Plane {
        Vec3 normal{0.0f, 1.0f, 0.0f};
        float distance = 0;  // normal . p + distance >= 0 inside
        float side(const Vec3& p) const { return glm::dot(normal, p) + distance; }
    };
    enum Side { Left, Right, Bottom, Top, Near, Far };

    // From a projection x view matrix (GL clip space); the planes live in the space the
    // matrix takes points from.
    static Frustum fromMatrix(const Mat4& viewProjection);

    const std::array<Plane, 6>& planes() const { return planes_; }
    bool contains(const Vec3& p) const;
    // Conservative: a box touching the volume counts as inside.
    bool intersects(const Bounds& b) const;

  private:
    std::array<Plane, 6> planes_{};
};

}  // namespace eng
