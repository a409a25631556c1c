#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// A bounding-volume tree over world-space triangles for the light bake's rays. Built once,
// read from many threads; triangles are two-sided.
class BakeBvh {
  public:
    struct Triangle {
        Vec3 a, b, c;
    };

    explicit BakeBvh(std::vector<Triangle> triangles);

    // Distance to the nearest hit in (0, maxDistance], or a negative value for none.
    float closestHit(const Vec3& origin, const Vec3& direction, float maxDistance) const;
    // Whether anything lies along the ray within (0, maxDistance].
    bool anyHit(const Vec3& origin, const Vec3& direction, float maxDistance) const;

    std::size_t triangleCount() const { return triangles_.size(); }

  private:
    struct Node {
        Vec3 min{0.0f}, max{0.0f};
        std::uint32_t first = 0;  // leaf: first triangle; inner: left child (right is next)
        std::uint32_t count = 0;  // triangles of a leaf, 0 for an inner node
    };
    void build(std::uint32_t node, std::uint32_t first, std::uint32_t count);
    template <bool AnyHit>
    float trace(const Vec3& origin, const Vec3& direction, float maxDistance) const;

    std::vector<Triangle> triangles_;
    std::vector<Node> nodes_;
};

}  // namespace eng
