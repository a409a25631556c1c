/*
 * Stores a box as centre and half-size, which makes overlap, distance and transform tests short
 * sums on absolute values. Corners are derived when asked for, and growing the box goes through
 * them and back by fromMinMax, which expects mn to be no greater than mx on each axis.
 */
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace eng {

// An axis-aligned box in world (or local) space.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half the size

    static Bounds fromMinMax(const Vec3& mn, const Vec3& mx) {
        return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
    }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }

    // A default box is the single point at the origin, so growing one also takes in the origin;
    // start from a first point or box instead.
    void encapsulate(const Vec3& p) {
        const Vec3 mn = glm::min(min(), p), mx = glm::max(max(), p);
        *this = fromMinMax(mn, mx);
    }
    void encapsulate(const Bounds& b) {
        const Vec3 mn = glm::min(min(), b.min()), mx = glm::max(max(), b.max());
        *this = fromMinMax(mn, mx);
    }
    bool contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool intersects(const Bounds& b) const {
        const Vec3 d = glm::abs(b.center - center), e = extents + b.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    float sqrDistance(const Vec3& p) const {
        // Axes on which p lies within the box clamp to 0, so a point inside gives 0.
        const Vec3 d = glm::max(glm::abs(p - center) - extents, Vec3(0.0f));
        return glm::dot(d, d);
    }
    // The box around this one carried by a matrix (rotation and scale widen it).
    Bounds transformed(const Mat4& m) const {
        const Vec3 c = Vec3(m * Vec4(center, 1.0f));
        const glm::mat3 a(m);
        Vec3 e(0.0f);
        for (int col = 0; col < 3; ++col) e += glm::abs(a[col]) * extents[col];
        return {c, e};
    }
};

}  // namespace eng
