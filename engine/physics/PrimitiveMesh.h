#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

// Triangles of the simple shapes, around their own centre, wound so that (b-a)x(c-a) points
// out. Used for mesh colliders and for baking navigation from the other shapes.
struct PrimitiveMesh {
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    static PrimitiveMesh box(const Vec3& halfExtents);
    // A capsule along Y: `halfLength` is the half distance between the two cap centres
    // (0 gives a sphere).
    static PrimitiveMesh capsule(float radius, float halfLength, int segments = 10, int rings = 6);
    static PrimitiveMesh cylinder(float radius, float halfHeight, int segments = 16);
    static PrimitiveMesh quad();   // 1x1 in XY, front facing -Z
    static PrimitiveMesh plane();  // 10x10 in XZ, front facing up
    // Appends this mesh moved to a pose.
    void appendTo(std::vector<Vec3>& v, std::vector<int>& idx, const Vec3& position,
                  const Quat& rotation) const;

  private:
    // Adds a triangle turned to face away from the centre (the shapes are convex).
    void outward(int a, int b, int c);
};

}  // namespace eng
