/*
 * Extracts six inward planes from a projection and view matrix and tests points and boxes against
 * them. A shape is rejected as soon as one plane has it wholly outside.
 */
#include "engine/render/Frustum.h"

namespace eng {

Frustum Frustum::fromMatrix(const Mat4& m) {
    // Rows of the matrix combine into the clip planes (Gribb and Hartmann).
    const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // Inside means -w <= x <= w, hence w + x >= 0 and w - x >= 0, likewise for y and z. The order
    // matches the Side enum.
    const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const Vec3 n(raw[i]);
        const float len = glm::length(n);
        const float inv = len > 0 ? 1.0f / len : 0.0f;
        f.planes_[i] = {n * inv, raw[i].w * inv};
    }
    return f;
}

bool Frustum::contains(const Vec3& p) const {
    for (const Plane& pl : planes_)
        if (pl.side(p) < 0) return false;
    return true;
}

bool Frustum::intersects(const Bounds& b) const {
    for (const Plane& pl : planes_) {
        // The box's reach along the normal.
        const float r = glm::dot(b.extents, glm::abs(pl.normal));
        if (pl.side(b.center) + r < 0) return false;
    }
    return true;
}

}  // namespace eng
