/*
 * Interface triangles are gathered here into one vertex array, with batches marking runs that
 * share a texture. addRect() goes through addTriangles(), which either appends directly or, while
 * a clip rectangle is set, sends each triangle through addClipped(). New vertices go at the end,
 * so the last batch can grow as long as the texture stays the same, and drawing order is kept.
 */
#include "engine/render/UiDrawList.h"

namespace eng {

namespace {
UiVertex lerp(const UiVertex& a, const UiVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            a.color + (b.color - a.color) * t};
}

// Keeps the part of the polygon on the inner side of one edge of the clip rectangle.
int clipEdge(const UiVertex* in, int n, UiVertex* out, int axis, float limit, bool keepBelow) {
    int m = 0;
    // Points on the limit count as inside. Walking the outline, each inside vertex is kept and
    // each crossing adds a point.
    auto inside = [&](const UiVertex& v) {
        return keepBelow ? v.position[axis] <= limit : v.position[axis] >= limit;
    };
    for (int i = 0; i < n; ++i) {
        const UiVertex& a = in[i];
        const UiVertex& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) {
            // The two ends lie on different sides, so the divisor is not zero. From x = 0 to x =
            // 10 with limit 4, t is 0.4.
            const float t = (limit - a.position[axis]) / (b.position[axis] - a.position[axis]);
            out[m++] = lerp(a, b, t);
        }
    }
    return m;
}
}  // namespace

void UiDrawList::addClipped(const Texture* texture, const UiVertex* tri) {
    const Vec4& c = *clip_;
    // Cutting a convex polygon by one edge adds at most one vertex, so four cuts turn 3 into at
    // most 7.
    UiVertex a[9], b[9];
    int n = 3;
    std::copy(tri, tri + 3, a);
    n = clipEdge(a, n, b, 0, c.x, false);
    n = clipEdge(b, n, a, 0, c.z, true);
    n = clipEdge(a, n, b, 1, c.y, false);
    n = clipEdge(b, n, a, 1, c.w, true);
    // Leaving before the batch is made avoids an empty batch for a triangle fully outside.
    if (n < 3) return;
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0});
    // The polygon is convex, so a fan from a[0] covers it: n = 5 gives triangles 0-1-2, 0-2-3 and
    // 0-3-4.
    for (int i = 1; i + 1 < n; ++i) {
        vertices_.push_back(a[0]);
        vertices_.push_back(a[i]);
        vertices_.push_back(a[i + 1]);
        batches_.back().count += 3;
    }
}

void UiDrawList::addTriangles(const Texture* texture, const UiVertex* v, std::size_t count) {
    if (count == 0) return;
    if (clip_) {
        for (std::size_t i = 0; i + 2 < count; i += 3) addClipped(texture, v + i);
        return;
    }
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0});
    vertices_.insert(vertices_.end(), v, v + count);
    batches_.back().count += count;
}

void UiDrawList::addRect(const Texture* texture, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
                         Color color) {
    const UiVertex q[6] = {
        {{p0.x, p0.y}, {uv0.x, uv0.y}, color}, {{p1.x, p0.y}, {uv1.x, uv0.y}, color},
        {{p1.x, p1.y}, {uv1.x, uv1.y}, color}, {{p0.x, p0.y}, {uv0.x, uv0.y}, color},
        {{p1.x, p1.y}, {uv1.x, uv1.y}, color}, {{p0.x, p1.y}, {uv0.x, uv1.y}, color}};
    addTriangles(texture, q, 6);
}

// The clip rectangle is left as it was; setClip() changes it.
void UiDrawList::clear() {
    vertices_.clear();
    batches_.clear();
}

}  // namespace eng

namespace eng {

UiDrawList& UiDrawList::frame() {
    static UiDrawList list;
    return list;
}

}  // namespace eng
