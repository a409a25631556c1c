/*
 * Builds triangle lists for simple shapes and appends them, posed, to a caller's buffers. The
 * closed shapes lay out their vertices around the origin and pass each triangle to outward, which
 * settles the winding, so their index order need not be careful. The two flat shapes write their
 * indices by hand, because a triangle whose plane holds the origin has no outer side to test for.
 */
#include "engine/physics/PrimitiveMesh.h"

#include <cmath>

namespace eng {

// The cross product gives the face normal, and its dot product with the triangle's midpoint tells
// whether it points away from the origin. If negative, swapping b and c reverses it. This works
// just for convex shapes built around the origin.
void PrimitiveMesh::outward(int a, int b, int c) {
    const Vec3 &pa = vertices[a], &pb = vertices[b], &pc = vertices[c];
    const Vec3 n = glm::cross(pb - pa, pc - pa);
    if (glm::dot(n, n) < 1e-12f) return;  // degenerate (a pole)
    if (glm::dot(n, (pa + pb + pc) / 3.0f) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

PrimitiveMesh PrimitiveMesh::box(const Vec3& h) {
    PrimitiveMesh m;
    // The bits of i choose the signs of x, y and z: i = 5 (binary 101) is the corner (+x, -y, +z).
    // The face table below relies on this numbering and lists each face's corners around its edge.
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        m.outward(f[0], f[1], f[2]);
        m.outward(f[0], f[2], f[3]);
    }
    return m;
}

PrimitiveMesh PrimitiveMesh::capsule(float r, float hl, int segments, int rings) {
    PrimitiveMesh m;
    const int half = rings / 2;
    std::vector<std::pair<float, float>> lat;  // (angle, y offset)
    // The middle latitude is stored twice, once lowered and once raised by hl, and the strip
    // between the two rings is the straight side. With 6 rings both loops include k = 3, angle 0,
    // giving 8 rings in all. When hl is 0 that strip has no area and outward drops it.
    for (int k = 0; k <= half; ++k) lat.push_back({-math::kPi / 2 + math::kPi * k / rings, -hl});
    for (int k = half; k <= rings; ++k) lat.push_back({-math::kPi / 2 + math::kPi * k / rings, hl});
    for (const auto& [phi, off] : lat)
        for (int s = 0; s < segments; ++s) {
            const float th = 2 * math::kPi * s / segments;
            const float rr = r * std::cos(phi);
            m.vertices.push_back({rr * std::cos(th), r * std::sin(phi) + off, rr * std::sin(th)});
        }
    for (std::size_t k = 0; k + 1 < lat.size(); ++k)
        for (int s = 0; s < segments; ++s) {
            const int a = static_cast<int>(k) * segments + s;
            // The modulo joins the last segment to the first: with 10 segments, s = 9 connects to
            // 0.
            const int b = static_cast<int>(k) * segments + (s + 1) % segments;
            const int c = a + segments, d = b + segments;
            m.outward(a, b, d);
            m.outward(a, d, c);
        }
    return m;
}

PrimitiveMesh PrimitiveMesh::cylinder(float r, float hh, int segments) {
    PrimitiveMesh m;
    for (int s = 0; s < segments; ++s) {
        const float th = 2 * math::kPi * s / segments;
        m.vertices.push_back({r * std::cos(th), -hh, r * std::sin(th)});
        m.vertices.push_back({r * std::cos(th), hh, r * std::sin(th)});
    }
    const int bottom = static_cast<int>(m.vertices.size());
    m.vertices.push_back({0, -hh, 0});
    m.vertices.push_back({0, hh, 0});
    for (int s = 0; s < segments; ++s) {
        // Bottom and top rim vertices alternate, so a is a bottom point and a + 1 the one above
        // it. With 16 segments the rims take 0 to 31 and the two cap centres are 32 and 33.
        const int a = 2 * s, b = 2 * ((s + 1) % segments);
        m.outward(a, b, b + 1);
        m.outward(a, b + 1, a + 1);
        m.outward(bottom, a, b);
        m.outward(bottom + 1, a + 1, b + 1);
    }
    return m;
}

PrimitiveMesh PrimitiveMesh::quad() {
    PrimitiveMesh m;
    m.vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    // (b-a)x(c-a) points to -Z.
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

PrimitiveMesh PrimitiveMesh::plane() {
    PrimitiveMesh m;
    m.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

void PrimitiveMesh::appendTo(std::vector<Vec3>& v, std::vector<int>& idx, const Vec3& position,
                             const Quat& rotation) const {
    // Taken before anything is appended, so the new indices skip the vertices already there: with
    // 8 present, index 0 becomes 8.
    const int base = static_cast<int>(v.size());
    for (const Vec3& p : vertices) v.push_back(position + rotation * p);
    for (int i : indices) idx.push_back(base + i);
}

}  // namespace eng
