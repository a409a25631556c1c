/*
 * Builds triangle meshes on the CPU, merges them and hands them to OpenGL. The shape builders
 * append vertices and indices, pass their triangles through addTriangle() for the winding, and end
 * with finish(), which sets submeshes and boxes and marks the data for upload. bindForDraw()
 * uploads what is marked, or what a new context generation lacks, and then lets release() empty
 * the vectors of a mesh that has a remake. The vectors of a released mesh must be restored before
 * they are read: bindForDraw() does so itself, combine() through DataScope.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

#include "engine/render/GlContext.h"

namespace eng {

namespace {

using Vertex = Mesh::Vertex;

// Appends a triangle wound as the renderer expects for the outward normal n.
void addTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& n) {
    const Vec3& pa = m.vertices[a].position;
    const Vec3 cr = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
    // Afterwards cross(b - a, c - a) points against n, so callers may pass the corners in either
    // order. n only has to lie on the outer side; its length does not matter. The fan of an upper
    // cap has its cross along +Y, like n, and is swapped; the same fan on a lower cap is kept.
    if (glm::dot(cr, n) > 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A unit face of a box: outward normal n, "up" on the face v.
void addFace(Mesh& m, const Vec3& n, const Vec3& v) {
    // n and v must be unit vectors at right angles, or the face comes out skewed. For n = +Z and v
    // = +Y, u is -X and the first corner is (0.5, -0.5, 0.5).
    const Vec3 u = glm::cross(n, v);  // the viewer's right, looking at the face from outside
    // Each face has four corners of its own, because a vertex carries one normal: a box ends with
    // 24 vertices and 36 indices.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 c = n * 0.5f;
    m.vertices.push_back({c - u * 0.5f - v * 0.5f, n, {0, 0}});
    m.vertices.push_back({c + u * 0.5f - v * 0.5f, n, {1, 0}});
    m.vertices.push_back({c + u * 0.5f + v * 0.5f, n, {1, 1}});
    m.vertices.push_back({c - u * 0.5f + v * 0.5f, n, {0, 1}});
    addTriangle(m, base, base + 1, base + 2, n);
    addTriangle(m, base, base + 2, base + 3, n);
}

std::shared_ptr<Mesh> makeBox() {
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    addFace(*m, {0, 0, 1}, {0, 1, 0});
    addFace(*m, {0, 0, -1}, {0, 1, 0});
    addFace(*m, {1, 0, 0}, {0, 1, 0});
    addFace(*m, {-1, 0, 0}, {0, 1, 0});
    // The faces along Y need another v: with v parallel to n the cross product would be zero and
    // the face would collapse.
    addFace(*m, {0, 1, 0}, {0, 0, 1});
    addFace(*m, {0, -1, 0}, {0, 0, 1});
    m->finish();
    return m;
}

std::shared_ptr<Mesh> makePlane() {
    auto m = std::make_shared<Mesh>();
    m->name = "plane";
    const Vec3 n{0, 1, 0};
    m->vertices = {{{-5, 0, -5}, n, {0, 0}},
                   {{5, 0, -5}, n, {1, 0}},
                   {{5, 0, 5}, n, {1, 1}},
                   {{-5, 0, 5}, n, {0, 1}}};
    addTriangle(*m, 0, 1, 2, n);
    addTriangle(*m, 0, 2, 3, n);
    m->finish();
    return m;
}

std::shared_ptr<Mesh> makeQuad() {
    auto m = std::make_shared<Mesh>();
    m->name = "quad";
    const Vec3 n{0, 0, -1};
    m->vertices = {{{-0.5f, -0.5f, 0}, n, {0, 0}},
                   {{0.5f, -0.5f, 0}, n, {1, 0}},
                   {{0.5f, 0.5f, 0}, n, {1, 1}},
                   {{-0.5f, 0.5f, 0}, n, {0, 1}}};
    addTriangle(*m, 0, 1, 2, n);
    addTriangle(*m, 0, 2, 3, n);
    m->finish();
    return m;
}

// A surface of revolution around Y from a profile of (radius, y, normal) rings; uv v follows
// the profile's length so textures do not stretch on the caps of a capsule.
struct Ring {
    float radius, y;
    Vec2 normal;  // (outward, up) in the profile plane
    // Texture coordinate along the profile, from 0 at the first ring to 1 at the last.
    float v;
};
// Writes one row of segments + 1 vertices per ring, then joins neighbouring rows with two
// triangles per segment. The two rings of the cylinder with 24 segments give 50 vertices and 48
// triangles.
void addRevolution(Mesh& m, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Ring& r : rings) {
        // s == segments repeats the position of s == 0 with u = 1. Without it the last segment
        // would run the texture back from 23/24 to 0.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * math::kPi * static_cast<float>(s) / segments;
            const Vec3 dir{std::sin(a), 0, std::cos(a)};
            const Vec3 n = glm::normalize(dir * r.normal.x + Vec3(0, r.normal.y, 0));
            m.vertices.push_back(
                {dir * r.radius + Vec3(0, r.y, 0), n, {static_cast<float>(s) / segments, r.v}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(i) * row + s;
            const std::uint32_t b = a + 1, c = a + row, d = a + row + 1;
            // The normals of two opposite corners together give the outer side of the whole quad,
            // which is all addTriangle() needs.
            const Vec3 n = m.vertices[a].normal + m.vertices[d].normal;
            // Degenerate triangles at the poles are left out.
            if (glm::length(glm::cross(m.vertices[b].position - m.vertices[a].position,
                                       m.vertices[d].position - m.vertices[a].position)) > 1e-9f)
                addTriangle(m, a, b, d, n);
            // In a sphere's lowest band a and b meet at the pole, so the triangle above is dropped
            // and this one stays; in the highest band c and d meet and it is the other way round.
            // A band between two rings at the same place loses both.
            if (glm::length(glm::cross(m.vertices[d].position - m.vertices[a].position,
                                       m.vertices[c].position - m.vertices[a].position)) > 1e-9f)
                addTriangle(m, a, d, c, n);
        }
    }
}

// A fan with its own rim vertices: sharing those of the side would give the edge the side's
// normals. The texture is cut as a circle of radius 0.5 around (0.5, 0.5).
void addCap(Mesh& m, float y, float radius, bool up, int segments) {
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * math::kPi * static_cast<float>(s) / segments;
        m.vertices.push_back({{std::sin(a) * radius, y, std::cos(a) * radius},
                              n,
                              {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f}});
    }
    for (int s = 0; s < segments; ++s) addTriangle(m, centre, centre + 1 + s, centre + 2 + s, n);
}

std::shared_ptr<Mesh> makeCylinder() {
    auto m = std::make_shared<Mesh>();
    m->name = "cylinder";
    const int seg = 24;
    addRevolution(*m, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, seg);
    addCap(*m, 1, 0.5f, true, seg);
    addCap(*m, -1, 0.5f, false, seg);
    m->finish();
    return m;
}

// Rings of a hemisphere-capped shape: radius r, straight part from -h to +h.
std::vector<Ring> roundedProfile(float r, float h, int latitude) {
    std::vector<Ring> rings;
    // Length of the profile: two quarter circles and the straight part. For the capsule, r = h =
    // 0.5 gives 1 + 1.571 = 2.571, and the straight side runs from v = 0.306 to 0.694.
    const float total = 2 * h + math::kPi * r;
    auto arc = [&](float from, float to, float yOff, float vStart) {
        for (int i = 0; i <= latitude; ++i) {
            const float t = from + (to - from) * static_cast<float>(i) / latitude;  // angle
            const float c = std::cos(t);
            // The cosine at a pole comes out near zero, not at it, in float. Snapping the radius
            // puts the whole ring on one point, so that addRevolution() finds the empty triangles
            // there.
            const float rad = std::abs(c) < 1e-6f ? 0.0f : c * r, y = std::sin(t) * r + yOff;
            rings.push_back({rad, y, {c, std::sin(t)}, (vStart + (t - from) * r) / total});
        }
    };
    arc(-math::kPi / 2, 0, -h, 0);
    // Upper end of the straight part. The next arc starts with a ring at the same place, and
    // addRevolution() drops the empty band between them. With h = 0 the two arcs meet at the
    // equator in the same way.
    if (h > 0) rings.push_back({r, h, {1, 0}, (math::kPi / 2 * r + 2 * h) / total});
    arc(0, math::kPi / 2, h, math::kPi / 2 * r + 2 * h);
    return rings;
}

std::shared_ptr<Mesh> makeSphere() {
    auto m = std::make_shared<Mesh>();
    m->name = "sphere";
    addRevolution(*m, roundedProfile(0.5f, 0, 8), 24);
    m->finish();
    return m;
}

std::shared_ptr<Mesh> makeCapsule() {
    auto m = std::make_shared<Mesh>();
    m->name = "capsule";
    addRevolution(*m, roundedProfile(0.5f, 0.5f, 6), 24);
    m->finish();
    return m;
}

}  // namespace

Mesh::~Mesh() {
    // Buffer names belong to the context generation that made them; in a later one the same
    // numbers may name other objects, so they must not be deleted there.
    if (uploaded_ && glGeneration_ != 0 && glGeneration_ == GlContext::generation()) {
        const GLuint b[3] = {vbo_, ibo_, bakeVbo_};
        // bakeVbo_ stands last in the array so that the count alone can leave it out.
        glDeleteBuffers(bakeVbo_ ? 3 : 2, b);
        const GLuint v = vao_;
        glDeleteVertexArrays(1, &v);
    }
}

void Mesh::finish(std::vector<Submesh> submeshes) {
    if (submeshes.empty()) submeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
    submeshes_ = std::move(submeshes);
    if (vertices.empty()) {
        bounds_ = {};
    } else {
        // This box takes in every vertex, even one that no triangle uses; the submesh boxes below
        // follow the indices.
        Vec3 mn = vertices[0].position, mx = mn;
        for (const Vertex& v : vertices) {
            mn = glm::min(mn, v.position);
            mx = glm::max(mx, v.position);
        }
        bounds_ = Bounds::fromMinMax(mn, mx);
    }
    submeshBounds_.assign(submeshes_.size(), Bounds{});
    for (std::size_t s = 0; s < submeshes_.size(); ++s) {
        const Submesh& sm = submeshes_[s];
        // A range that reaches past the index list is cut at its end.
        const std::size_t end = std::min<std::size_t>(indices.size(), sm.first + sm.count);
        bool any = false;
        Vec3 mn(0.0f), mx(0.0f);
        for (std::size_t i = sm.first; i < end; ++i) {
            if (indices[i] >= vertices.size()) continue;
            const Vec3& p = vertices[indices[i]].position;
            // The first vertex sets both corners; growing from the zeros above would stretch the
            // box to the origin. A submesh without a usable index keeps the default box.
            mn = any ? glm::min(mn, p) : p;
            mx = any ? glm::max(mx, p) : p;
            any = true;
        }
        if (any) submeshBounds_[s] = Bounds::fromMinMax(mn, mx);
    }
    uploaded_ = false;  // uploaded again on the next draw
    released_ = false;
}

void Mesh::release() const {
    // Without a remake the data could not come back. A second call must not get through either: it
    // would record the emptied vectors.
    if (!remake_ || released_) return;
    // Taken while the vectors are full, since baked() and triangleCount() answer from these values
    // once released_ is set.
    releasedBaked_ = baked();
    releasedIndices_ = indices.size();
    // The data is a copy of what the GPU holds; the mesh itself stays as it is.
    auto& self = const_cast<Mesh&>(*this);
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<Vertex>().swap(self.vertices);
    std::vector<std::uint32_t>().swap(self.indices);
    std::vector<Vec2>().swap(self.lightUv);
    released_ = true;
}

void Mesh::restore() const {
    if (!released_) return;
    auto& self = const_cast<Mesh&>(*this);
    // released_ is still true here, so baked() called from the remake gives the value kept at
    // release, unless finish() has run first.
    remake_(self);
    released_ = false;
}

std::shared_ptr<const Mesh> Mesh::builtin(std::string_view name) {
    // Each shape is made on first request and shared from then on. std::less<> lets find() take
    // the string_view without building a string.
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const Mesh> m;
    if (name == "box")
        m = makeBox();
    else if (name == "plane")
        m = makePlane();
    else if (name == "quad")
        m = makeQuad();
    else if (name == "cylinder")
        m = makeCylinder();
    else if (name == "sphere")
        m = makeSphere();
    else if (name == "capsule")
        m = makeCapsule();
    if (m) cache.emplace(std::string(name), m);
    return m;
}

const std::vector<std::string>& Mesh::builtinNames() {
    static const std::vector<std::string> names = {"box",      "plane",  "quad",
                                                   "cylinder", "sphere", "capsule"};
    return names;
}

std::shared_ptr<Mesh> Mesh::combine(const std::vector<Part>& parts, std::string name) {
    auto out = std::make_shared<Mesh>();
    out->name = std::move(name);
    // The scopes hold the data until the function returns, then release it again. A mesh used by
    // several parts gets one scope, as released() is false after the first.
    std::vector<std::unique_ptr<DataScope>> data;
    for (const Part& p : parts)
        if (p.mesh && p.mesh->released()) data.push_back(std::make_unique<DataScope>(*p.mesh));
    int submeshCount = 0;
    // Numbers that no part uses get a group too: parts for 0 and 2 make three submeshes, the
    // middle one with count 0, so each number keeps its place.
    for (const Part& p : parts) submeshCount = std::max(submeshCount, p.submesh + 1);
    std::vector<std::vector<std::uint32_t>> groups(static_cast<std::size_t>(submeshCount));
    // Baked light survives the merge; unbaked parts among baked ones (or parts of another
    // scene's map) read as fully lit.
    std::shared_ptr<const Texture> map;
    for (const Part& p : parts)
        if (p.mesh && p.mesh->baked() && !map) map = p.mesh->lightMap;
    for (const Part& p : parts) {
        if (!p.mesh || p.submesh < 0) continue;
        const auto base = static_cast<std::uint32_t>(out->vertices.size());
        // The inverse transpose keeps normals at right angles to the surface under uneven scale:
        // with scale (2, 1, 1), (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(p.transform)));
        for (const Vertex& v : p.mesh->vertices) {
            Vertex w = v;
            w.position = Vec3(p.transform * Vec4(v.position, 1));
            const Vec3 n = normalMat * v.normal;
            // A zero normal cannot be normalised and stays as it was.
            w.normal = glm::length(n) > 0 ? glm::normalize(n) : v.normal;
            out->vertices.push_back(w);
        }
        // lightUv must grow in step with the vertices, or baked() would be false for the result.
        if (map) {
            if (p.mesh->baked() && p.mesh->lightMap == map)
                out->lightUv.insert(out->lightUv.end(), p.mesh->lightUv.begin(),
                                    p.mesh->lightUv.end());
            else
                out->lightUv.resize(out->vertices.size(), Vec2(0.0f));
        }
        // A mirroring part would turn its faces inside out.
        const bool flip = glm::determinant(glm::mat3(p.transform)) < 0;
        auto& g = groups[static_cast<std::size_t>(p.submesh)];
        // All triangles of the source go into this one group, whatever submeshes it had itself.
        // One or two indices left over at the end are dropped.
        for (std::size_t i = 0; i + 2 < p.mesh->indices.size(); i += 3) {
            const std::uint32_t a = base + p.mesh->indices[i];
            const std::uint32_t b = base + p.mesh->indices[i + 1];
            const std::uint32_t c = base + p.mesh->indices[i + 2];
            if (flip)
                g.insert(g.end(), {a, c, b});
            else
                g.insert(g.end(), {a, b, c});
        }
    }
    std::vector<Submesh> subs;
    for (const auto& g : groups) {
        subs.push_back({static_cast<std::uint32_t>(out->indices.size()),
                        static_cast<std::uint32_t>(g.size())});
        out->indices.insert(out->indices.end(), g.begin(), g.end());
    }
    out->lightMap = map;
    out->finish(std::move(subs));
    return out;
}

void Mesh::bindForDraw() const {
    const unsigned gen = GlContext::generation();
    if (gen == 0) return;
    // The old names went with their context, so they are forgotten without a delete call, and new
    // ones are made below.
    if (glGeneration_ != gen) {
        uploaded_ = false;
        vao_ = vbo_ = ibo_ = bakeVbo_ = 0;
    }
    if (!vao_) {
        GLuint v = 0, b[2] = {0, 0};
        glGenVertexArrays(1, &v);
        glGenBuffers(2, b);
        vao_ = v;
        vbo_ = b[0];
        ibo_ = b[1];
        glGeneration_ = gen;
    }
    glBindVertexArray(vao_);
    if (uploaded_) return;
    // A mesh released after an earlier upload has empty vectors, which must be filled before they
    // are read here.
    restore();
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array bound above records this binding, so a later draw only has to bind the
    // vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the call, so attributes
    // 0 to 2 must be set before bakeVbo_ is bound.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    if (baked()) {
        if (!bakeVbo_) {
            GLuint b = 0;
            glGenBuffers(1, &b);
            bakeVbo_ = b;
        }
        glBindBuffer(GL_ARRAY_BUFFER, bakeVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lightUv.size() * sizeof(Vec2)),
                     lightUv.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Vec2)),
                              nullptr);
    } else {
        // An earlier upload with baked light may have left attribute 3 enabled in this vertex
        // array.
        glDisableVertexAttribArray(3);
    }
    // Set after restore(), because a remake that calls finish() clears the flag. The release
    // follows once glBufferData has copied the vectors.
    uploaded_ = true;
    release();
}

}  // namespace eng
