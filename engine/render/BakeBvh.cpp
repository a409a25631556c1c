/*
 * Finds where a ray meets a set of triangles, using a tree of bounding boxes to skip most of them.
 * The constructor takes the triangles over and sorts them in place, so that a leaf is just a range
 * of the array. Queries walk the tree with a small stack and change nothing. Distances are
 * multiples of the direction's length, so they are true distances only for a unit direction.
 */
#include "engine/render/BakeBvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

constexpr std::uint32_t kLeafSize = 4;

Vec3 centroid(const BakeBvh::Triangle& t) {
    return (t.a + t.b + t.c) * (1.0f / 3.0f);
}

// Möller-Trumbore, both faces.
float hitTriangle(const BakeBvh::Triangle& t, const Vec3& o, const Vec3& d) {
    const Vec3 e1 = t.b - t.a, e2 = t.c - t.a;
    const Vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    // The ray is parallel to the triangle, or the triangle has no area; dividing would give huge
    // or infinite numbers.
    if (std::abs(det) < 1e-12f) return -1;
    const float inv = 1.0f / det;
    const Vec3 s = o - t.a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) return -1;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0 || u + v > 1) return -1;
    return glm::dot(e2, q) * inv;
}

bool hitBox(const Vec3& mn, const Vec3& mx, const Vec3& o, const Vec3& inv, float maxT) {
    // Keeps the part of the ray that lies inside all three slabs. From x = 0 with inv 1, a box
    // from 2 to 5 gives n = 2 and f = 5; with maxT = 1 that leaves 2 > 1, a miss.
    float t0 = 0, t1 = maxT;
    for (int a = 0; a < 3; ++a) {
        float n = (mn[a] - o[a]) * inv[a], f = (mx[a] - o[a]) * inv[a];
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

BakeBvh::BakeBvh(std::vector<Triangle> triangles) : triangles_(std::move(triangles)) {
    nodes_.reserve(triangles_.size() / 2 + 2);
    nodes_.emplace_back();
    build(0, 0, static_cast<std::uint32_t>(triangles_.size()));
}

// Median split on the widest axis of the centroids: plain, and the same tree every run.
void BakeBvh::build(std::uint32_t node, std::uint32_t first, std::uint32_t count) {
    Vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    Vec3 cmn = mn, cmx = mx;
    for (std::uint32_t i = first; i < first + count; ++i) {
        const Triangle& t = triangles_[i];
        mn = glm::min(mn, glm::min(t.a, glm::min(t.b, t.c)));
        mx = glm::max(mx, glm::max(t.a, glm::max(t.b, t.c)));
        const Vec3 c = centroid(t);
        cmn = glm::min(cmn, c);
        cmx = glm::max(cmx, c);
    }
    if (count == 0) mn = mx = Vec3(0.0f);
    nodes_[node].min = mn;
    nodes_[node].max = mx;
    const Vec3 extent = cmx - cmn;
    // Equal centroids cannot be split, so such a leaf may hold more than kLeafSize triangles.
    if (count <= kLeafSize || std::max({extent.x, extent.y, extent.z}) <= 0) {
        nodes_[node].first = first;
        nodes_[node].count = count;
        return;
    }
    const int axis =
        extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const std::uint32_t half = count / 2;
    // Places the lower half before the middle without a full sort: 10 triangles become ranges of 5
    // and 5.
    std::nth_element(triangles_.begin() + first, triangles_.begin() + first + half,
                     triangles_.begin() + first + count,
                     [axis](const Triangle& a, const Triangle& b) {
                         return centroid(a)[axis] < centroid(b)[axis];
                     });
    // The children are added as neighbours, so storing the left index is enough. Nodes are reached
    // by index because emplace_back may move the array.
    const auto left = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    nodes_.emplace_back();
    nodes_[node].first = left;
    nodes_[node].count = 0;
    build(left, first, half);
    build(left + 1, first + half, count - half);
}

template <bool AnyHit>
float BakeBvh::trace(const Vec3& o, const Vec3& d, float maxT) const {
    if (triangles_.empty()) return -1;
    // A zero component becomes 1e-30, which keeps the inverse finite; 0 times infinity in hitBox
    // would be NaN.
    const Vec3 inv(1.0f / (d.x != 0 ? d.x : 1e-30f), 1.0f / (d.y != 0 ? d.y : 1e-30f),
                   1.0f / (d.z != 0 ? d.z : 1e-30f));
    float best = maxT;
    bool found = false;
    std::uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        // best shrinks with each closer hit, so boxes beyond it drop out.
        if (!hitBox(n.min, n.max, o, inv, best)) continue;
        if (n.count == 0) {
            if (top + 2 > 64) continue;  // deeper than any tree of this size gets
            stack[top++] = n.first + 1;
            stack[top++] = n.first;
            continue;
        }
        for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
            const float t = hitTriangle(triangles_[i], o, d);
            // The lower bound ignores the surface the ray starts on; a hit exactly at maxT counts.
            if (t > 1e-5f && t <= best) {
                if constexpr (AnyHit) return t;
                best = t;
                found = true;
            }
        }
    }
    return found ? best : -1;
}

float BakeBvh::closestHit(const Vec3& origin, const Vec3& direction, float maxDistance) const {
    return trace<false>(origin, direction, maxDistance);
}

bool BakeBvh::anyHit(const Vec3& origin, const Vec3& direction, float maxDistance) const {
    return trace<true>(origin, direction, maxDistance) > 0;
}

}  // namespace eng
