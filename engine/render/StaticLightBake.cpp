/*
 * Bakes ambient occlusion and the reach of still lights into one two-channel light map for a
 * scene's static meshes, and puts stored bakes back on load. gather turns the scene into an Input
 * with a hash; bake cuts each receiver into charts, packs them, samples every point against the
 * occluders and fills the map. A file holds the map, the keys and the vertex counts but no
 * geometry, so apply repeats the layout and refuses the file on a mismatch. Gathering order,
 * layout and packing must therefore come out the same in both runs.
 */
#include "engine/render/StaticLightBake.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <typeindex>
#include <unordered_map>

#include "engine/content/ContentPaths.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/BakeBvh.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// Bumped whenever the bake's method changes, so old files read as stale.
constexpr std::uint32_t kFormatVersion = 3;
// The first bytes of a bake file; parse compares them before it reads anything else.
constexpr char kMagic[4] = {'G', 'H', 'L', 'B'};
// The widest light map; GLES 3 promises textures of 2048 a side, and a house fits well inside.
constexpr int kMaxMapSize = 2048;

// Baked light of one texel: ambient occlusion and how much of the baked lights reach it.
struct Sample {
    // The defaults mean fully lit. Texels off a triangle's face start with them until assemble
    // fills them in.
    std::uint8_t ao = 255, shadow = 255;
};

// A face of a receiver in the light map: a grid of samples `w` x `h` texels, their centres on
// the face's corners and edges, so that the map's filtering between texel centres draws what
// the samples hold and neighbouring faces meet on the same points. A padding texel all round
// repeats the edge, so filtering never reaches another face's light.
struct Chart {
    // Both counts are at least 2, because cellsFor gives one cell or more and a chart has one
    // sample more than cells. point divides by w - 1 and h - 1 and relies on this.
    int w = 2, h = 2;
    int x = 0, y = 0;  // the padded block's corner in the map
    // A triangle's chart is a right triangle of the grid, (0,0), (w-1,0), (0,h-1): texels past
    // its long edge are not on the face and are carried on from those inside.
    bool triangle = false;
    // The face's corners: a parallelogram's at (0,0), (1,0), (1,1), (0,1) of the grid; a
    // triangle's at (0,0), (1,0), (0,1).
    Mesh::Vertex corner[4];

    // With w = 3, (2,0) and (1,1) lie on the long edge and count as on the face, while (2,1) is
    // past it.
    bool onFace(int x, int y) const { return !triangle || x + y <= w - 1; }
    // Where texel (x, y) samples, in mesh space.
    void point(int x, int y, Vec3& p, Vec3& n) const {
        const float s = static_cast<float>(x) / static_cast<float>(w - 1);
        const float t = static_cast<float>(y) / static_cast<float>(h - 1);
        float wt[4];
        // Barycentric weights for a triangle, bilinear ones for a parallelogram; either set sums
        // to 1. In the middle of a 3 x 3 parallelogram s = t = 0.5, so each corner weighs 0.25.
        if (triangle) {
            wt[0] = 1 - s - t;
            wt[1] = s;
            wt[2] = t;
            wt[3] = 0;
        } else {
            wt[0] = (1 - s) * (1 - t);
            wt[1] = s * (1 - t);
            wt[2] = s * t;
            wt[3] = (1 - s) * t;
        }
        p = Vec3(0.0f);
        n = Vec3(0.0f);
        for (int k = 0; k < 4; ++k) {
            p += corner[k].position * wt[k];
            n += corner[k].normal * wt[k];
        }
        // Opposite corner normals can cancel out to zero, which cannot be normalised; straight up
        // stands in.
        n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
    }
};

// A receiver's mesh split by chart: the source's triangles, winding and submeshes as they were,
// each vertex carrying where in its chart it lies (texel coordinates, 0 at the first centre).
struct Layout {
    std::shared_ptr<Mesh> mesh;
    std::vector<Chart> charts;
    // vertexChart and vertexTexel run parallel to mesh->vertices: entry v of each belongs to
    // vertex v.
    std::vector<std::uint32_t> vertexChart;
    std::vector<Vec2> vertexTexel;
};

// Number of cells along an edge, by its length in the world, so a scaled object gets the same
// texel density. The zero in Vec4 leaves the translation out. The small slack keeps rounding from
// adding a cell: an edge of 1.0 with cells of 0.25 gives 4 and not 5.
int cellsFor(const Vec3& a, const Vec3& b, const Mat4& toWorld, float cell, int most) {
    const float len = glm::length(Vec3(toWorld * Vec4(b - a, 0.0f)));
    return std::clamp(static_cast<int>(std::ceil(len / cell - 1e-4f)), 1, most);
}

// Must depend on nothing but its arguments: the bake, the load and the later remake of a mesh each
// call it and expect the same charts and vertices in the same order.
Layout layOut(const Mesh& m, const Mat4& toWorld, float cell) {
    const Mesh::DataScope data(m);
    Layout out;
    out.mesh = std::make_shared<Mesh>();
    out.mesh->name = m.name + " baked";
    Mesh& mesh = *out.mesh;
    // Copies a source vertex into the chart being built. That chart is not in the list yet, so
    // charts.size() is its index; all its vertices have to be made before the chart is pushed.
    auto vertex = [&](std::uint32_t source, const Vec2& texel) {
        mesh.vertices.push_back(m.vertices[source]);
        out.vertexChart.push_back(static_cast<std::uint32_t>(out.charts.size()));
        out.vertexTexel.push_back(texel);
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    };
    const auto& idx = m.indices;
    std::vector<Mesh::Submesh> subs;
    for (const Mesh::Submesh& sm : m.submeshes()) {
        const std::size_t end = std::min<std::size_t>(sm.first + sm.count, idx.size());
        const auto firstOut = static_cast<std::uint32_t>(mesh.indices.size());
        std::size_t i = sm.first;
        // One or two indices left over at the end of a submesh do not make a triangle and are
        // dropped.
        while (i + 2 < end) {
            const std::uint32_t t0[3] = {idx[i], idx[i + 1], idx[i + 2]};
            // Two triangles that make a parallelogram (every face of a box) share one grid.
            if (i + 5 < end) {
                const std::uint32_t t1[3] = {idx[i + 3], idx[i + 4], idx[i + 5]};
                // For triangles 0 1 2 and 0 2 3 this gives shared {0, 2}, only0 {1} and only1 {3}:
                // the shared pair is the diagonal, the other two are the opposite corners.
                // Triangles that repeat an index or share fewer corners fail the count check
                // below.
                std::vector<std::uint32_t> shared, only0, only1;
                for (std::uint32_t a : t0)
                    (std::find(t1, t1 + 3, a) != t1 + 3 ? shared : only0).push_back(a);
                for (std::uint32_t b : t1)
                    if (std::find(t0, t0 + 3, b) == t0 + 3) only1.push_back(b);
                if (shared.size() == 2 && only0.size() == 1 && only1.size() == 1) {
                    const Mesh::Vertex& o0 = m.vertices[only0[0]];
                    const Mesh::Vertex& o1 = m.vertices[only1[0]];
                    const Mesh::Vertex& s0 = m.vertices[shared[0]];
                    const Mesh::Vertex& s1 = m.vertices[shared[1]];
                    const float size = glm::length(s1.position - s0.position) +
                                       glm::length(o1.position - o0.position);
                    // In a parallelogram the two diagonals have the same midpoint, so the sums of
                    // opposite corners agree. The tolerance grows with the diagonals, and the
                    // floor keeps it above zero for tiny faces.
                    if (glm::length((o0.position + o1.position) - (s0.position + s1.position)) <=
                        1e-5f * std::max(size, 1e-3f)) {
                        // The sides are measured from o0 to each end of the diagonal. A face of 2
                        // by 1 with cells of 0.25 gets 8 and 4 cells, so 9 x 5 samples. The cap of
                        // 512 cells coarsens very long faces.
                        const int nu = cellsFor(o0.position, s0.position, toWorld, cell, 512);
                        const int nv = cellsFor(o0.position, s1.position, toWorld, cell, 512);
                        Chart c;
                        c.w = nu + 1;
                        c.h = nv + 1;
                        c.corner[0] = o0;
                        c.corner[1] = s0;
                        c.corner[2] = o1;
                        c.corner[3] = s1;
                        auto at = [&](std::uint32_t v) {
                            if (v == only0[0]) return Vec2(0, 0);
                            if (v == shared[0]) return Vec2(static_cast<float>(nu), 0);
                            if (v == only1[0])
                                return Vec2(static_cast<float>(nu), static_cast<float>(nv));
                            return Vec2(0, static_cast<float>(nv));
                        };
                        // Four new vertices, used by both triangles. They are not shared with
                        // other charts even where the source shares them, because a vertex has a
                        // single place in the light map.
                        std::uint32_t made[4];
                        const std::uint32_t corners[4] = {only0[0], shared[0], only1[0], shared[1]};
                        for (int k = 0; k < 4; ++k) made[k] = vertex(corners[k], at(corners[k]));
                        auto local = [&](std::uint32_t v) {
                            return made[std::find(corners, corners + 4, v) - corners];
                        };
                        // The indices follow the source's own order, which keeps the winding and
                        // so the side the face shows.
                        for (std::uint32_t v : t0) mesh.indices.push_back(local(v));
                        for (std::uint32_t v : t1) mesh.indices.push_back(local(v));
                        out.charts.push_back(std::move(c));
                        i += 6;
                        continue;
                    }
                }
            }
            // Any other triangle: a right triangle of the grid, as many texels along both legs
            // as its longest edge needs.
            const Mesh::Vertex& a = m.vertices[t0[0]];
            const Mesh::Vertex& b = m.vertices[t0[1]];
            const Mesh::Vertex& cc = m.vertices[t0[2]];
            // The finest of the three edges sets the grid for both legs, with at most 64 cells.
            // Edges needing 3, 4 and 5 cells give n = 5 and a 6 x 6 chart.
            const int n = std::max({cellsFor(a.position, b.position, toWorld, cell, 64),
                                    cellsFor(b.position, cc.position, toWorld, cell, 64),
                                    cellsFor(cc.position, a.position, toWorld, cell, 64)});
            Chart c;
            c.w = c.h = n + 1;
            c.triangle = true;
            c.corner[0] = a;
            c.corner[1] = b;
            c.corner[2] = cc;
            const float fn = static_cast<float>(n);
            mesh.indices.push_back(vertex(t0[0], Vec2(0, 0)));
            mesh.indices.push_back(vertex(t0[1], Vec2(fn, 0)));
            mesh.indices.push_back(vertex(t0[2], Vec2(0, fn)));
            out.charts.push_back(std::move(c));
            i += 3;
        }
        // Pushed even for an empty submesh, so that submesh numbers still match the renderer's
        // materials.
        subs.push_back({firstOut, static_cast<std::uint32_t>(mesh.indices.size()) - firstOut});
    }
    mesh.finish(std::move(subs));
    return out;
}

// Places every chart of every layout in one map, the same way for the same layouts: rows of
// charts from the tallest down, the texel at (0,0) kept fully lit for unbaked parts of merged
// meshes. False when the charts do not fit the largest map.
bool pack(std::vector<Layout>& layouts, int& width, int& height) {
    // Pointers into the layouts' own chart lists, so the positions written below land there. The
    // lists must not grow while this runs.
    std::vector<Chart*> all;
    std::size_t area = 0;
    int widest = 0;
    for (Layout& l : layouts)
        for (Chart& c : l.charts) {
            all.push_back(&c);
            // The two extra texels per side length are the padding on both edges. The widest chart
            // needs a third, since the first row starts one texel in.
            area += static_cast<std::size_t>(c.w + 2) * static_cast<std::size_t>(c.h + 2);
            widest = std::max(widest, c.w + 3);
        }
    // Stable, so charts of equal size keep their layout order. A plain sort could swap them, and a
    // load would then place them differently from the bake.
    std::stable_sort(all.begin(), all.end(), [](const Chart* a, const Chart* b) {
        return a->h != b->h ? a->h > b->h : a->w > b->w;
    });
    // Doubles from 16 until the widest chart fits and a square of that width holds the area with a
    // fifth to spare. An area of 1000 asks for 1200 texels: 32 x 32 is too small, so the width is
    // 64. At the largest width the loop stops and the height check decides.
    width = 16;
    while (width < kMaxMapSize &&
           (width < widest || static_cast<double>(width) * width < static_cast<double>(area) * 1.2))
        width *= 2;
    if (width < widest) return false;
    int x = 1, y = 0, row = 1;  // past the lit texel
    for (Chart* c : all) {
        const int w = c->w + 2, h = c->h + 2;
        // The chart does not fit the rest of the row. The next row starts below the tallest block
        // of this one, which is at least one texel down, so the lit corner stays free.
        if (x + w > width) {
            x = 0;
            y += row;
            row = 0;
        }
        c->x = x;
        c->y = y;
        x += w;
        row = std::max(row, h);
    }
    height = std::max(y + row, 1);
    return height <= kMaxMapSize;
}

// The light map's texels from the charts' samples, with the padding and the far side of
// triangle charts filled in.
std::vector<std::uint8_t> assemble(const std::vector<Layout>& layouts,
                                   const std::vector<std::vector<Sample>>& samples, int width,
                                   int height) {
    // Two bytes a texel, occlusion first and then the share of light. Whatever no chart covers
    // stays at 255, fully lit.
    std::vector<std::uint8_t> map(static_cast<std::size_t>(width) * height * 2, 255);
    for (std::size_t l = 0; l < layouts.size(); ++l) {
        // Start of the current chart in the receiver's sample list, which holds the charts one
        // after another, row by row, in the order bake pushed them.
        std::size_t next = 0;
        for (const Chart& c : layouts[l].charts) {
            const auto w = static_cast<std::size_t>(c.w);
            // Held as int because the extrapolation below can leave 0..255 before it is clamped.
            std::vector<int> ao(w * static_cast<std::size_t>(c.h)),
                shadow(w * static_cast<std::size_t>(c.h));
            for (std::size_t t = 0; t < ao.size(); ++t) {
                const Sample& s = samples[l][next + t];
                ao[t] = s.ao;
                shadow[t] = s.shadow;
            }
            next += ao.size();
            if (c.triangle) {
                // The row past the long edge continues the face's gradient (what filtering
                // there reads); the rest only repeats it.
                const int n = c.w - 1;
                for (int r = 1; r <= n; ++r)
                    for (int k = n + 1 - r; k <= n; ++k) {
                        const std::size_t at = static_cast<std::size_t>(r) * w + k;
                        for (std::vector<int>* ch : {&ao, &shadow}) {
                            std::vector<int>& v = *ch;
                            // The three neighbours read here are on the face. With n = 2, texel
                            // (2,1) takes left + above - above left: 100 + 120 - 90 = 130. Further
                            // texels copy the one to their left, so the row has to be filled from
                            // left to right.
                            v[at] = k == n + 1 - r
                                        ? std::clamp(v[at - 1] + v[at - w] - v[at - w - 1], 0, 255)
                                        : v[at - 1];
                        }
                    }
            }
            // Runs one texel past the chart on each side; clamping the source position repeats the
            // nearest edge or corner there.
            for (int y = -1; y <= c.h; ++y)
                for (int x = -1; x <= c.w; ++x) {
                    const std::size_t from =
                        static_cast<std::size_t>(std::clamp(y, 0, c.h - 1)) * w +
                        static_cast<std::size_t>(std::clamp(x, 0, c.w - 1));
                    // c.x and c.y are the corner of the padded block, so the chart's own texel
                    // (0,0) sits one further in. The factor 2 is the two channels.
                    const std::size_t to =
                        (static_cast<std::size_t>(c.y + 1 + y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(c.x + 1 + x)) *
                        2;
                    map[to] = static_cast<std::uint8_t>(ao[from]);
                    map[to + 1] = static_cast<std::uint8_t>(shadow[from]);
                }
        }
    }
    return map;
}

// Where each vertex lies in the packed map.
std::vector<Vec2> lightUvs(const Layout& l, int width, int height) {
    std::vector<Vec2> uv;
    uv.reserve(l.vertexTexel.size());
    for (std::size_t v = 0; v < l.vertexTexel.size(); ++v) {
        // The added 1.5 is one texel of padding plus half a texel to reach the centre. In a map 64
        // wide, texel 0 of a chart at x = 1 lies at 2.5 / 64, about 0.039.
        const Chart& c = l.charts[l.vertexChart[v]];
        const Vec2 t =
            l.vertexTexel[v] + Vec2(static_cast<float>(c.x) + 1.5f, static_cast<float>(c.y) + 1.5f);
        uv.emplace_back(t.x / static_cast<float>(width), t.y / static_cast<float>(height));
    }
    return uv;
}

// The layouts of all receivers, packed; false when they do not fit one map.
bool layOutAll(const StaticLightBake::Input& in, std::vector<Layout>& layouts, int& width,
               int& height) {
    // Layout i belongs to receiver i; bake and apply index the two side by side.
    layouts.clear();
    for (const StaticLightBake::Receiver& r : in.receivers)
        layouts.push_back(layOut(*r.source, r.toWorld, in.cellSize));
    return pack(layouts, width, height);
}

// A running hash over bytes, where each byte is xored in before the multiply. The order of the
// calls matters: the same values fed in another order give another result.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    // Takes the raw bytes, so it suits types without padding between their fields. 0.0 and -0.0
    // count as different.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void mat(const Mat4& m) { bytes(&m[0][0], sizeof(float) * 16); }
};

std::uint64_t meshHash(const Mesh& m) {
    const Mesh::DataScope data(m);
    Hasher h;
    for (const Mesh::Vertex& v : m.vertices) {
        h.value(v.position);
        h.value(v.normal);
        h.value(v.uv);
    }
    h.bytes(m.indices.data(), m.indices.size() * sizeof(std::uint32_t));
    return h.h;
}

// A material without a shader is treated as Lit.
Shader::Kind kindOf(const Material& m) {
    return m.shader ? m.shader->kind() : Shader::Kind::Lit;
}

// Renderers, colliders and lights neither move nor switch anything; any other component
// (a prop, an animator, a script) might.
std::vector<std::type_index>& stillTypes() {
    // Made on the first call, so types can be registered even while other static objects are still
    // being constructed.
    static std::vector<std::type_index> t;
    return t;
}

// Goes by the exact runtime type: a class derived from a listed one does not pass unless it is
// listed or registered itself. A type the registry does not know counts as one that may move
// things.
bool passive(const Component& c) {
    const std::type_index type(typeid(c));
    if (std::find(stillTypes().begin(), stillTypes().end(), type) != stillTypes().end())
        return true;
    static const char* const kPassive[] = {"Light",        "MeshRenderer",   "MeshFilter",
                                           "BoxCollider",  "SphereCollider", "CapsuleCollider",
                                           "MeshCollider", "RenderCell",     "CellOpening"};
    const ComponentType* t = TypeRegistry::instance().find(type);
    if (!t) return false;
    return std::any_of(std::begin(kPassive), std::end(kPassive),
                       [&](const char* n) { return t->name == n; });
}

bool onlyPassive(const GameObject& go) {
    for (const auto& c : go.components())
        if (c.get() != &go.transform() && !passive(*c)) return false;
    return true;
}

// Active as the scene file has it: the object and all its parents.
bool authoredActive(const GameObject& go) {
    // Reads each object's own switch on the way up to the root; a single one that is off makes the
    // whole branch inactive.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// Whether a light can be baked. The parents are checked as well, since a script on any of them
// could move or switch the light along with its branch.
bool staticLight(const Light& l) {
    if (!l.baked || !l.enabled() || l.intensity <= 0) return false;
    const GameObject& go = l.gameObject();
    if (!authoredActive(go)) return false;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!onlyPassive(t->gameObject())) return false;
    return true;
}

// Depth first, parents before children. This order decides the receiver indices and goes into the
// hash, so a bake and a load have to walk alike.
void collect(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform().children()) collect(&c->gameObject(), out);
}

// A fixed, well spread set of unit directions on the upper hemisphere (z up), cosine weighted.
std::vector<Vec3> hemisphere(int n) {
    std::vector<Vec3> d;
    // The golden angle in radians, about 137.5 degrees. Turning by it at each step keeps the
    // points from lining up in spokes.
    const float golden = 2.39996323f;
    for (int i = 0; i < n; ++i) {
        // The square root gives every point an equal share of the disc's area: for n = 4 the radii
        // are about 0.35, 0.61, 0.79 and 0.94. Lifting the points onto the sphere then makes the
        // cosine weighting, so occlusion can average its rays without weights.
        const float r = std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(n));
        const float a = golden * static_cast<float>(i);
        d.emplace_back(r * std::cos(a), r * std::sin(a), std::sqrt(std::max(0.0f, 1 - r * r)));
    }
    return d;
}

// Points spread over a unit disc, for the soft shadows of a light of some size.
std::vector<Vec2> disc(int n) {
    std::vector<Vec2> d;
    const float golden = 2.39996323f;
    for (int i = 0; i < n; ++i) {
        const float r = std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(n));
        const float a = golden * static_cast<float>(i);
        d.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return d;
}

// Two unit vectors at right angles to n and to each other; n must have unit length. For a nearly
// vertical n the helper axis switches to x, because the cross product with a parallel axis would
// be zero.
void basis(const Vec3& n, Vec3& t, Vec3& b) {
    const Vec3 up = std::abs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    t = glm::normalize(glm::cross(up, n));
    b = glm::cross(n, t);
}

// Clamps first, then rounds to the nearest step: 0.5 becomes 127.5 and is stored as 128.
std::uint8_t quantise(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The weights sum to 1, so a grey keeps its own value.
float luminance(const Vec3& c) {
    return c.x * 0.3f + c.y * 0.59f + c.z * 0.11f;
}

// Refers to the tree, settings and lights without owning them, so they must outlive it. The ray
// patterns are built from s, which therefore has to stay declared above them. sample changes no
// member, and bake's threads share one Sampler.
struct Sampler {
    const BakeBvh& bvh;
    const StaticLightBake::Settings& s;
    const std::vector<StaticLightBake::StaticLight>& lights;
    std::vector<Vec3> hemi = hemisphere(s.aoRays);
    std::vector<Vec2> spots = disc(s.shadowRays);

    float occlusion(const Vec3& origin, const Vec3& n, float turn) const {
        Vec3 t, b;
        basis(n, t, b);
        const float c = std::cos(turn), sn = std::sin(turn);
        float occluded = 0;
        for (const Vec3& h : hemi) {
            // Turns the pattern about the normal. The height h.z stays, so the weighting of the
            // rays does not change.
            const float x = h.x * c - h.y * sn, y = h.x * sn + h.y * c;
            const Vec3 dir = glm::normalize(t * x + b * y + n * h.z);
            const float hit = bvh.closestHit(origin, dir, s.aoDistance);
            // Near occluders count fully and fade out towards the reach: a point inside or
            // under a prop goes dark, one a hand's breadth away only a little.
            if (hit > 0) {
                const float f = hit / s.aoDistance;
                occluded += 1.0f - f * f;
            }
        }
        // With four rays, one of them hitting at half the reach, that ray adds 1 - 0.25 = 0.75 and
        // the result is 1 - 0.75 / 4, about 0.81.
        return 1.0f - occluded / static_cast<float>(hemi.size());
    }

    // The share of a light's diffuse light that reaches the point, and that light's weight
    // there as the shader would light it.
    void light(const StaticLightBake::StaticLight& l, const Vec3& p, const Vec3& origin,
               const Vec3& n, float& weight, float& visible) const {
        // Each early return below leaves the weight at zero, so a light that cannot reach the
        // point has no say in sample's average.
        weight = visible = 0;
        if (l.type == static_cast<int>(Light::Type::Directional)) {
            const Vec3 toLight = -glm::normalize(l.direction);
            const float nl = glm::dot(n, toLight);
            if (nl <= 0) return;
            weight = luminance(l.color) * nl;
            Vec3 t, b;
            basis(toLight, t, b);
            int seen = 0;
            for (const Vec2& d : spots) {
                // Rays lean slightly off the light's direction to soften the shadow edge. Only
                // occluders within 80 units along the ray are looked for.
                const Vec3 dir = glm::normalize(toLight + (t * d.x + b * d.y) * 0.02f);
                if (!bvh.anyHit(origin, dir, 80.0f)) ++seen;
            }
            visible = static_cast<float>(seen) / static_cast<float>(spots.size());
            return;
        }
        Vec3 L = l.position - p;
        const float d2 = glm::dot(L, L);
        // Reaches zero at the range and is squared below. At 5 units from a light of range 10 it
        // is 1 - 0.25 = 0.75, and the attenuation is about 0.56.
        const float fall = std::max(1.0f - d2 / (l.range * l.range), 0.0f);
        if (fall <= 0) return;
        // The floor avoids a division by zero when the point is right at the light.
        L /= std::sqrt(std::max(d2, 1e-8f));
        float att = fall * fall;
        if (l.type == static_cast<int>(Light::Type::Spot)) {
            // The cone fades from 0 at cosOuter to 1 at cosInner. The minimum keeps the division
            // finite when the two are almost equal.
            const float soft = 1.0f / std::max(l.cosInner - l.cosOuter, 1e-4f);
            att *= std::clamp((glm::dot(-L, glm::normalize(l.direction)) - l.cosOuter) * soft, 0.0f,
                              1.0f);
        }
        const float nl = glm::dot(n, L);
        if (nl <= 0 || att <= 0) return;
        weight = luminance(l.color) * nl * att;
        Vec3 t, b;
        basis(L, t, b);
        int seen = 0;
        for (const Vec2& d : spots) {
            // Aims at points on a disc of the light's radius that faces the surface; a partly
            // hidden disc gives a value between 0 and 1.
            const Vec3 target = l.position + (t * d.x + b * d.y) * s.lightRadius;
            Vec3 dir = target - origin;
            const float dist = glm::length(dir);
            // This close, the shortened ray below would have no length left, so the point counts
            // as reached.
            if (dist <= s.lightClearance) {
                ++seen;
                continue;
            }
            dir /= dist;
            // The ray ends short of the light by the clearance, so geometry right around the lamp
            // does not block it.
            if (!bvh.anyHit(origin, dir, dist - s.lightClearance)) ++seen;
        }
        visible = static_cast<float>(seen) / static_cast<float>(spots.size());
    }

    Sample sample(const Vec3& p, const Vec3& n, float turn) const {
        // Lifted off the surface along the normal, or the rays would start on the very triangle
        // they leave and could hit it.
        const Vec3 origin = p + n * 0.02f;
        const float ao = std::max(s.aoFloor, occlusion(origin, n, turn));
        float total = 0, lit = 0;
        // An average weighted by how strongly each light would shine here. Weights 3 and 1, with
        // only the first light visible, give 3 / 4 = 0.75.
        for (const auto& l : lights) {
            float w = 0, v = 0;
            light(l, p, origin, n, w, v);
            total += w;
            lit += w * v;
        }
        // Where no baked light reaches, the share is left whole: there is nothing to shade.
        float share = total > 1e-6f ? lit / total : 1.0f;
        // Lets occlusion dim the direct light too, by the part directAo. With directAo 0.5 and ao
        // 0.6 the factor is 1 - 0.5 * 0.4 = 0.8, which takes a share of 0.75 to 0.6.
        share *= 1.0f - s.directAo * (1.0f - ao);
        Sample out;
        out.ao = quantise(ao);
        out.shadow = quantise(share);
        return out;
    }
};

// Fixed per-point turn of the ray pattern, so that neighbours do not share its gaps.
float turnFor(const Vec3& p) {
    // Hashes the exact bits of the position, so the turn depends neither on the thread nor on the
    // order of the points.
    std::uint32_t bits[3];
    std::memcpy(bits, &p, sizeof bits);
    std::uint32_t h = bits[0] * 73856093u ^ bits[1] * 19349663u ^ bits[2] * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // An angle from 0 to 6.282 in steps of 0.001, close to a full turn.
    return static_cast<float>(h % 6283u) * 0.001f;
}

// The one hook shared by setRecorder and sceneActivated; empty means bakes are applied as usual.
std::function<void(Scene&)>& recorder() {
    static std::function<void(Scene&)> r;
    return r;
}

}  // namespace

StaticLightBake::Input StaticLightBake::gather(Scene& scene, const Settings& s) {
    return gather(scene.rootObjects(), s);
}

StaticLightBake::Input StaticLightBake::gather(const std::vector<GameObject*>& roots,
                                               const Settings& s) {
    Input in;
    std::vector<GameObject*> all;
    for (GameObject* r : roots) collect(r, all);
    Hasher h;
    // The version and settings go in first, so changing either makes a stored bake stale even when
    // the scene is the same.
    h.value(kFormatVersion);
    h.value(s);
    // Objects often share a mesh, so its data is hashed once per call and looked up after that.
    std::map<const Mesh*, std::uint64_t> hashes;
    auto hashOf = [&](const Mesh& m) {
        auto it = hashes.find(&m);
        if (it == hashes.end()) it = hashes.emplace(&m, meshHash(m)).first;
        return it->second;
    };
    for (GameObject* go : all) {
        if (!go->isStatic || !authoredActive(*go)) continue;
        auto* r = go->getComponent<MeshRenderer>();
        auto* f = go->getComponent<MeshFilter>();
        if (!r || !r->enabled() || !f || !f->mesh || f->mesh->triangleCount() == 0) continue;
        // An object that is drawn only into shadows neither receives light nor blocks it in the
        // bake.
        if (r->shadowCastingMode == MeshRenderer::ShadowCasting::ShadowsOnly) continue;
        const Mat4& toWorld = go->transform().localToWorldMatrix();
        // Lamps, flames and portal screens give light or show a view: they cast nothing.
        Input::Occluder occ{f->mesh, toWorld, {}};
        bool lit = false;
        // Sorted by submesh: Lit ones make the object a receiver, Lit and Outline ones block
        // light, and transparent ones do neither. An object can thus be an occluder, a receiver,
        // both or nothing.
        for (std::size_t sub = 0; sub < f->mesh->submeshCount(); ++sub) {
            const Material* m = r->materialFor(sub);
            if (!m || m->transparent) continue;
            const Shader::Kind kind = kindOf(*m);
            lit = lit || kind == Shader::Kind::Lit;
            if (kind == Shader::Kind::Lit || kind == Shader::Kind::Outline)
                occ.submeshes.push_back(sub);
        }
        if (r->shadowCastingMode == MeshRenderer::ShadowCasting::On && !occ.submeshes.empty()) {
            // A tag byte before each kind of entry (o, r, l) keeps an occluder's data from reading
            // like a receiver's in the hash.
            h.value(std::uint8_t{'o'});
            h.value(hashOf(*f->mesh));
            h.mat(toWorld);
            for (std::size_t sub : occ.submeshes) h.value(static_cast<std::uint32_t>(sub));
            in.occluders.push_back(std::move(occ));
        }
        // A mesh that already carries a bake still blocks light, which is why this test comes
        // after the occluder is added.
        if (!lit || f->mesh->baked()) continue;
        Receiver rec;
        rec.renderer = r;
        rec.toWorld = toWorld;
        Hasher k;
        // The key covers mesh data and placement, so apply can tell receiver by receiver whether a
        // record fits. Two copies of a mesh in different places get different keys.
        k.value(hashOf(*f->mesh));
        k.mat(toWorld);
        rec.key = k.h;
        rec.source = f->mesh;
        h.value(std::uint8_t{'r'});
        h.value(rec.key);
        in.receivers.push_back(std::move(rec));
    }
    for (GameObject* go : all)
        for (Light* l : go->getComponents<Light>()) {
            if (!staticLight(*l)) continue;
            StaticLight sl;
            sl.light = l;
            sl.type = static_cast<int>(l->type);
            sl.position = go->transform().position();
            sl.direction = go->transform().forward();
            // Intensity is folded into the colour, so hashing the colour covers both.
            sl.color = Vec3(l->color) * l->intensity;
            // Kept above zero because the falloff divides by the square of the range.
            sl.range = std::max(l->range, 1e-3f);
            if (l->type == Light::Type::Spot) {
                // spotAngle is the full opening in degrees. At 60 the outer edge is 30 degrees off
                // the axis and the inner one, at 80 percent, is 24.
                const float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad;
                sl.cosOuter = std::cos(half);
                sl.cosInner = std::cos(half * 0.8f);
            }
            h.value(std::uint8_t{'l'});
            h.value(sl.type);
            h.value(sl.position);
            h.value(sl.direction);
            h.value(sl.color);
            h.value(sl.range);
            // cosInner comes from the same angle, so it needs no entry of its own.
            h.value(sl.cosOuter);
            in.lights.push_back(sl);
        }
    in.hash = h.h;
    // Carried along because apply gets no settings, yet has to lay out with the same cell size.
    in.cellSize = s.cellSize;
    return in;
}

StaticLightBake::Result StaticLightBake::bake(const Input& in, const Settings& s, int threads) {
    // All occluders become one list of triangles in world space, so rays need no transform per
    // object.
    std::vector<BakeBvh::Triangle> tris;
    for (const Input::Occluder& o : in.occluders) {
        const Mesh::DataScope data(*o.mesh);
        for (std::size_t s : o.submeshes) {
            const Mesh::Submesh& sm = o.mesh->submeshes()[s];
            const auto& idx = o.mesh->indices;
            for (std::size_t i = sm.first; i + 2 < sm.first + sm.count && i + 2 < idx.size();
                 i += 3) {
                auto w = [&](std::size_t k) {
                    return Vec3(o.toWorld * Vec4(o.mesh->vertices[idx[i + k]].position, 1.0f));
                };
                tris.push_back({w(0), w(1), w(2)});
            }
        }
    }
    Result out;
    out.hash = in.hash;
    std::vector<Layout> layouts;
    int width = 0, height = 0;
    // The result then goes back without records, which apply answers with Stale because the counts
    // differ.
    if (!layOutAll(in, layouts, width, height)) {
        log::warn("light bake: the charts of {} surfaces do not fit a {} x {} light map",
                  in.receivers.size(), kMaxMapSize, kMaxMapSize);
        return out;
    }
    const BakeBvh bvh(std::move(tris));
    const Sampler sampler{bvh, s, in.lights};

    // Every texel's point, each point sampled once: faces meeting on an edge share its samples.
    struct Job {
        Vec3 p, n;
    };
    std::vector<Job> jobs;
    // Compares exact bits, so points that differ in the last digit are sampled apart. The normal
    // is part of the key: at a hard edge two faces share the position but each gets light for its
    // own side.
    struct PointKey {
        std::array<std::uint32_t, 6> bits;
        bool operator==(const PointKey& o) const { return bits == o.bits; }
    };
    struct PointHash {
        std::size_t operator()(const PointKey& k) const {
            Hasher h;
            h.value(k.bits);
            return static_cast<std::size_t>(h.h);
        }
    };
    std::unordered_map<PointKey, std::uint32_t, PointHash> seen;
    constexpr std::uint32_t kNone = 0xffffffffu;
    // One entry per texel, chart by chart and row by row, including those off the face, so that
    // assemble can find a chart's samples by counting.
    std::vector<std::vector<std::uint32_t>> texelJob(layouts.size());
    for (std::size_t l = 0; l < layouts.size(); ++l) {
        const Mat4& toWorld = in.receivers[l].toWorld;
        // The inverse transpose keeps normals at right angles to their surface under uneven
        // scaling, where the plain matrix would tilt them.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(toWorld)));
        for (const Chart& c : layouts[l].charts)
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    if (!c.onFace(x, y)) {
                        texelJob[l].push_back(kNone);
                        continue;
                    }
                    Vec3 p, n;
                    c.point(x, y, p, n);
                    p = Vec3(toWorld * Vec4(p, 1.0f));
                    n = nm * n;
                    n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
                    PointKey k;
                    std::memcpy(k.bits.data(), &p, sizeof p);
                    std::memcpy(k.bits.data() + 3, &n, sizeof n);
                    // Offers the next free job number. If the point is known already, emplace
                    // changes nothing and returns the earlier number, so both texels read one
                    // result.
                    const auto [it, fresh] =
                        seen.emplace(k, static_cast<std::uint32_t>(jobs.size()));
                    if (fresh) jobs.push_back({p, n});
                    texelJob[l].push_back(it->second);
                }
    }
    // Sized before the threads start. Each thread writes only its own range of elements, so no
    // lock is needed.
    std::vector<Sample> results(jobs.size());
    auto run = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            results[i] = sampler.sample(jobs[i].p, jobs[i].n, turnFor(jobs[i].p));
    };
    const auto n = static_cast<std::size_t>(std::max(1, threads));
    std::vector<std::thread> pool;
    // Rounded up so that no job is left over: 10 jobs on 4 threads are split 3, 3, 3, 1. The min
    // calls below give late threads an empty range when the jobs run out.
    const std::size_t chunk = (jobs.size() + n - 1) / n;
    for (std::size_t t = 1; t < n; ++t)
        pool.emplace_back(run, std::min(jobs.size(), t * chunk),
                          std::min(jobs.size(), (t + 1) * chunk));
    // The calling thread takes the first chunk itself. The join must come before the results are
    // read.
    run(0, std::min(jobs.size(), chunk));
    for (auto& t : pool) t.join();

    std::vector<std::vector<Sample>> samples(layouts.size());
    for (std::size_t l = 0; l < layouts.size(); ++l) {
        samples[l].reserve(texelJob[l].size());
        for (std::uint32_t j : texelJob[l])
            samples[l].push_back(j == kNone ? Sample{} : results[j]);
    }
    out.width = width;
    out.height = height;
    out.map = assemble(layouts, samples, width, height);
    auto texture = Texture::fromRg(width, height, out.map.data(), "light map");
    // Without repeat, filtering at the border does not wrap to the other side of the map.
    texture->repeat = false;
    for (std::size_t l = 0; l < layouts.size(); ++l) {
        Record rec;
        rec.key = in.receivers[l].key;
        // Stored as a check: apply compares it with the vertex count of its own layout.
        rec.vertices = static_cast<std::uint32_t>(layouts[l].mesh->vertices.size());
        rec.mesh = layouts[l].mesh;
        rec.mesh->lightUv = lightUvs(layouts[l], width, height);
        rec.mesh->lightMap = texture;
        out.records.push_back(std::move(rec));
    }
    return out;
}

// Writes a 28-byte header, 12 bytes per record and two bytes per texel. Two records and a 16 x 8
// map make 28 + 24 + 256 = 308 bytes. Numbers go out lowest byte first whatever the machine, and
// parse has to read them in the same order.
std::string StaticLightBake::serialize(const Result& r) {
    std::string b;
    auto put = [&b](const void* p, std::size_t n) { b.append(static_cast<const char*>(p), n); };
    auto u32 = [&](std::uint32_t v) {
        const unsigned char c[4] = {
            static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        put(c, 4);
    };
    auto u64 = [&](std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v));
        u32(static_cast<std::uint32_t>(v >> 32));
    };
    put(kMagic, 4);
    u32(kFormatVersion);
    u64(r.hash);
    u32(static_cast<std::uint32_t>(r.width));
    u32(static_cast<std::uint32_t>(r.height));
    u32(static_cast<std::uint32_t>(r.records.size()));
    for (const Record& rec : r.records) {
        u64(rec.key);
        u32(rec.vertices);
    }
    put(r.map.data(), r.map.size());
    return b;
}

// Returns false with a reason in error. By then out may be partly filled, so callers should use it
// only on true.
bool StaticLightBake::parse(const std::string& bytes, Result& out, std::string& error) {
    std::size_t at = 0;
    // Compares with what is left instead of adding to at, so a large n cannot overflow. The
    // readers below do not check for themselves; need has to be asked first.
    auto need = [&](std::size_t n) { return bytes.size() - at >= n; };
    auto u32 = [&]() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += 4;
        return v;
    };
    auto u64 = [&]() {
        // The low half is read in its own statement, because the order in which two calls within
        // one expression run is not fixed.
        const std::uint64_t lo = u32();
        return lo | static_cast<std::uint64_t>(u32()) << 32;
    };
    out = {};
    if (!need(28) || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a light bake";
        return false;
    }
    at = 4;
    if (u32() != kFormatVersion) {
        error = "made by another version of the bake";
        return false;
    }
    out.hash = u64();
    const std::uint32_t width = u32(), height = u32();
    // Zero by zero is accepted as a result without a map; one zero side alone is an error.
    const bool empty = width == 0 && height == 0;
    if (!empty && (width < 1 || height < 1 || width > static_cast<std::uint32_t>(kMaxMapSize) ||
                   height > static_cast<std::uint32_t>(kMaxMapSize))) {
        error = "has a light map of " + std::to_string(width) + " x " + std::to_string(height) +
                " texels";
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    const std::uint32_t count = u32();
    // Checked before the resize, so a damaged count cannot ask for more records than the file has
    // bytes for.
    if (!need(static_cast<std::size_t>(count) * 12)) {
        error = "cut short";
        return false;
    }
    out.records.resize(count);
    for (Record& rec : out.records) {
        rec.key = u64();
        rec.vertices = u32();
    }
    const std::size_t texels = static_cast<std::size_t>(width) * height * 2;
    if (!need(texels)) {
        error = "cut short";
        return false;
    }
    out.map.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + texels));
    at += texels;
    // The sizes must add up exactly; leftover bytes mean the header does not describe this file.
    if (at != bytes.size()) {
        error = "has bytes past its end";
        return false;
    }
    return true;
}

// Makes every check before it touches a renderer, so Stale and Nothing leave the scene as it was.
// Only after the last check are meshes swapped, sources released and lights marked.
StaticLightBake::Outcome StaticLightBake::apply(Input& in, const Result& r) {
    if (r.hash != in.hash || r.records.size() != in.receivers.size()) return Outcome::Stale;
    if (in.receivers.empty()) return Outcome::Nothing;
    std::vector<Layout> layouts;
    int width = 0, height = 0;
    // The hash has matched, but the layout is still worked out anew and compared: light-map places
    // computed for another packing would point into other faces' light.
    if (!layOutAll(in, layouts, width, height) || width != r.width || height != r.height ||
        r.map.size() != static_cast<std::size_t>(width) * height * 2)
        return Outcome::Stale;
    for (std::size_t i = 0; i < in.receivers.size(); ++i)
        if (r.records[i].key != in.receivers[i].key ||
            r.records[i].vertices != layouts[i].mesh->vertices.size())
            return Outcome::Stale;
    auto texture = Texture::fromRg(width, height, r.map.data(), "light map");
    texture->repeat = false;
    for (std::size_t i = 0; i < in.receivers.size(); ++i) {
        const std::shared_ptr<Mesh>& mesh = layouts[i].mesh;
        mesh->lightUv = lightUvs(layouts[i], width, height);
        mesh->lightMap = texture;
        // Laid out again from its source when the data is needed after the upload: only the
        // light-map places are kept, not the whole vertices.
        mesh->setRemake([source = in.receivers[i].source, toWorld = in.receivers[i].toWorld,
                         cell = in.cellSize, uv = mesh->lightUv](Mesh& m) {
            // The same source, transform and cell size give the same vertex order, so the kept uv
            // still fits. The lambda holds its own copies, since the Input may be gone when it
            // runs.
            Layout again = layOut(*source, toWorld, cell);
            m.vertices = std::move(again.mesh->vertices);
            m.indices = std::move(again.mesh->indices);
            m.lightUv = uv;
        });
        in.receivers[i].renderer->setMesh(mesh);
    }
    // The sources now serve only to lay the meshes out again (and whatever else draws them).
    for (const Receiver& rec : in.receivers) rec.source->release();
    for (StaticLight& l : in.lights) l.light->inBake = true;
    return Outcome::Applied;
}

// A scene named "hall" reads lightbake/hall.lightbake under the assets folder.
std::filesystem::path StaticLightBake::fileFor(const std::string& sceneName) {
    return ContentPaths::assets() / "lightbake" / (sceneName + ".lightbake");
}

StaticLightBake::Outcome StaticLightBake::applyFromFile(Scene& scene) {
    // The scene's name becomes part of a path, so it is checked before fileFor uses it.
    if (!ContentPaths::isSafeName(scene.name())) return Outcome::Nothing;
    const auto start = std::chrono::steady_clock::now();
    Input in = gather(scene);
    // Comes before the file is opened, so a scene with nothing to bake gives no warning about a
    // missing file.
    if (in.receivers.empty()) return Outcome::Nothing;
    const std::filesystem::path file = fileFor(scene.name());
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        log::warn("scene {}: no light bake ({}); drawn unbaked", scene.name(), file.string());
        return Outcome::Missing;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    Result r;
    std::string error;
    if (!parse(ss.str(), r, error)) {
        log::warn("scene {}: light bake {} {}; drawn unbaked", scene.name(), file.string(), error);
        return Outcome::Unreadable;
    }
    const Outcome o = apply(in, r);
    if (o == Outcome::Applied)
        log::info(
            "scene {}: light bake applied to {} surfaces ({} lights) in {:.0f} ms", scene.name(),
            in.receivers.size(), in.lights.size(),
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    if (o == Outcome::Stale)
        log::warn("scene {}: light bake {} was made for other geometry or lights; drawn unbaked",
                  scene.name(), file.string());
    return o;
}

// A recorder takes the place of applying, in headless runs too, and sees the scene with its
// unbaked meshes.
void StaticLightBake::sceneActivated(Scene& scene, bool headless) {
    if (recorder()) {
        recorder()(scene);
        return;
    }
    // Headless runs draw nothing: they skip the work.
    if (!headless) applyFromFile(scene);
}

// Registering a type twice has no effect. The set decides which lights count as still and so
// enters the hash; it must be the same, and complete before gather runs, for both bake and load.
void StaticLightBake::addStillType(std::type_index type) {
    if (std::find(stillTypes().begin(), stillTypes().end(), type) == stillTypes().end())
        stillTypes().push_back(type);
}

// Replaces the earlier recorder; an empty function brings back the normal loading of bakes.
void StaticLightBake::setRecorder(std::function<void(Scene&)> r) {
    recorder() = std::move(r);
}

}  // namespace eng
