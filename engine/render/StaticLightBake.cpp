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

namespace eng {

namespace {

// Grids are left coarse in blocks of this many cells a side where the light is even.
constexpr int kBlock = 4;

// A face cut into a grid: its vertices row by row, (nu + 1) x (nv + 1).
struct CutFace {
    std::vector<std::uint32_t> grid;
    int nu = 1, nv = 1;
};
std::shared_ptr<Mesh> cut(const Mesh& m, const Mat4& toWorld, float cell,
                          const std::vector<std::uint8_t>* coarse, std::vector<CutFace>* faces,
                          std::vector<std::uint64_t>* ids);

// Bumped whenever the bake's method changes, so old files read as stale.
constexpr std::uint32_t kFormatVersion = 2;
constexpr char kMagic[4] = {'G', 'H', 'L', 'B'};

struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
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

Shader::Kind kindOf(const Material& m) {
    return m.shader ? m.shader->kind() : Shader::Kind::Lit;
}

// Renderers, colliders and lights neither move nor switch anything; any other component
// (a prop, an animator, a script) might.
std::vector<std::type_index>& stillTypes() {
    static std::vector<std::type_index> t;
    return t;
}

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
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

bool staticLight(const Light& l) {
    if (!l.baked || !l.enabled() || l.intensity <= 0) return false;
    const GameObject& go = l.gameObject();
    if (!authoredActive(go)) return false;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!onlyPassive(t->gameObject())) return false;
    return true;
}

void collect(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform().children()) collect(&c->gameObject(), out);
}

// A fixed, well spread set of unit directions on the upper hemisphere (z up), cosine weighted.
std::vector<Vec3> hemisphere(int n) {
    std::vector<Vec3> d;
    const float golden = 2.39996323f;
    for (int i = 0; i < n; ++i) {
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

void basis(const Vec3& n, Vec3& t, Vec3& b) {
    const Vec3 up = std::abs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    t = glm::normalize(glm::cross(up, n));
    b = glm::cross(n, t);
}

std::uint8_t quantise(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

float luminance(const Vec3& c) {
    return c.x * 0.3f + c.y * 0.59f + c.z * 0.11f;
}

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
        return 1.0f - occluded / static_cast<float>(hemi.size());
    }

    // The share of a light's diffuse light that reaches the point, and that light's weight
    // there as the shader would light it.
    void light(const StaticLightBake::StaticLight& l, const Vec3& p, const Vec3& origin,
               const Vec3& n, float& weight, float& visible) const {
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
                const Vec3 dir = glm::normalize(toLight + (t * d.x + b * d.y) * 0.02f);
                if (!bvh.anyHit(origin, dir, 80.0f)) ++seen;
            }
            visible = static_cast<float>(seen) / static_cast<float>(spots.size());
            return;
        }
        Vec3 L = l.position - p;
        const float d2 = glm::dot(L, L);
        const float fall = std::max(1.0f - d2 / (l.range * l.range), 0.0f);
        if (fall <= 0) return;
        L /= std::sqrt(std::max(d2, 1e-8f));
        float att = fall * fall;
        if (l.type == static_cast<int>(Light::Type::Spot)) {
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
            const Vec3 target = l.position + (t * d.x + b * d.y) * s.lightRadius;
            Vec3 dir = target - origin;
            const float dist = glm::length(dir);
            if (dist <= s.lightClearance) {
                ++seen;
                continue;
            }
            dir /= dist;
            if (!bvh.anyHit(origin, dir, dist - s.lightClearance)) ++seen;
        }
        visible = static_cast<float>(seen) / static_cast<float>(spots.size());
    }

    Mesh::BakeSample sample(const Vec3& p, const Vec3& n, float turn) const {
        const Vec3 origin = p + n * 0.02f;
        const float ao = std::max(s.aoFloor, occlusion(origin, n, turn));
        float total = 0, lit = 0;
        for (const auto& l : lights) {
            float w = 0, v = 0;
            light(l, p, origin, n, w, v);
            total += w;
            lit += w * v;
        }
        // Where no baked light reaches, the share is left whole: there is nothing to shade.
        float share = total > 1e-6f ? lit / total : 1.0f;
        share *= 1.0f - s.directAo * (1.0f - ao);
        Mesh::BakeSample out;
        out.ao = quantise(ao);
        out.shadow = quantise(share);
        return out;
    }
};

// Fixed per-vertex turn of the ray pattern, so that neighbours do not share its gaps.
float turnFor(const Vec3& p) {
    std::uint32_t bits[3];
    std::memcpy(bits, &p, sizeof bits);
    std::uint32_t h = bits[0] * 73856093u ^ bits[1] * 19349663u ^ bits[2] * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h % 6283u) * 0.001f;
}

// Whether the samples of grid points (x0..x1, y0..y1) are drawn just as well (within a few
// steps of 255) by two triangles over its corners, split along (0,0)-(1,1) when `rising`, else
// along (1,0)-(0,1).
bool even(const CutFace& c, const std::vector<Mesh::BakeSample>& samples, int x0, int y0, int x1,
          int y1, bool rising) {
    constexpr float kTolerance = 4;
    const auto row = static_cast<std::size_t>(c.nu + 1);
    auto at = [&](int x, int y) -> const Mesh::BakeSample& {
        return samples[c.grid[static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x)]];
    };
    const Mesh::BakeSample &c00 = at(x0, y0), &c10 = at(x1, y0), &c01 = at(x0, y1),
                           &c11 = at(x1, y1);
    for (int channel = 0; channel < 2; ++channel) {
        auto v = [channel](const Mesh::BakeSample& b) {
            return static_cast<float>(channel == 0 ? b.ao : b.shadow);
        };
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float s = static_cast<float>(x - x0) / static_cast<float>(x1 - x0);
                const float t = static_cast<float>(y - y0) / static_cast<float>(y1 - y0);
                float drawn;
                if (rising)
                    drawn = t <= s ? v(c00) + (v(c10) - v(c00)) * s + (v(c11) - v(c10)) * t
                                   : v(c00) + (v(c11) - v(c01)) * s + (v(c01) - v(c00)) * t;
                else
                    drawn = s + t <= 1 ? v(c00) + (v(c10) - v(c00)) * s + (v(c01) - v(c00)) * t
                                       : v(c11) + (v(c01) - v(c11)) * (1 - s) +
                                             (v(c10) - v(c11)) * (1 - t);
                if (std::abs(drawn - v(at(x, y))) > kTolerance) return false;
            }
    }
    return true;
}

// What the cut leaves coarse, in the order it asks: per grid face whether it stays whole,
// else per block whether the block does. Big walls away from corners and lights are even.
std::vector<std::uint8_t> evenParts(const std::vector<CutFace>& faces,
                                    const std::vector<Mesh::BakeSample>& samples) {
    std::vector<std::uint8_t> flags;
    for (const CutFace& c : faces) {
        const bool whole = c.nu * c.nv > 1 && even(c, samples, 0, 0, c.nu, c.nv, false);
        flags.push_back(whole ? 1 : 0);
        if (whole) continue;
        for (int by = 0; by < c.nv; by += kBlock)
            for (int bx = 0; bx < c.nu; bx += kBlock) {
                const int x1 = std::min(bx + kBlock, c.nu), y1 = std::min(by + kBlock, c.nv);
                const bool block =
                    (x1 - bx) * (y1 - by) > 1 && even(c, samples, bx, by, x1, y1, true);
                flags.push_back(block ? 1 : 0);
            }
    }
    return flags;
}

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
    h.value(kFormatVersion);
    h.value(s);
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
        if (r->shadowCastingMode == MeshRenderer::ShadowCasting::ShadowsOnly) continue;
        const Mat4& toWorld = go->transform().localToWorldMatrix();
        // Lamps, flames and portal screens give light or show a view: they cast nothing.
        Input::Occluder occ{f->mesh, toWorld, {}};
        bool lit = false;
        for (std::size_t sub = 0; sub < f->mesh->submeshCount(); ++sub) {
            const Material* m = r->materialFor(sub);
            if (!m || m->transparent) continue;
            const Shader::Kind kind = kindOf(*m);
            lit = lit || kind == Shader::Kind::Lit;
            if (kind == Shader::Kind::Lit || kind == Shader::Kind::Outline)
                occ.submeshes.push_back(sub);
        }
        if (r->shadowCastingMode == MeshRenderer::ShadowCasting::On && !occ.submeshes.empty()) {
            h.value(std::uint8_t{'o'});
            h.value(hashOf(*f->mesh));
            h.mat(toWorld);
            for (std::size_t sub : occ.submeshes) h.value(static_cast<std::uint32_t>(sub));
            in.occluders.push_back(std::move(occ));
        }
        if (!lit || f->mesh->baked()) continue;
        Receiver rec;
        rec.renderer = r;
        rec.toWorld = toWorld;
        Hasher k;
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
            sl.color = Vec3(l->color) * l->intensity;
            sl.range = std::max(l->range, 1e-3f);
            if (l->type == Light::Type::Spot) {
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
            h.value(sl.cosOuter);
            in.lights.push_back(sl);
        }
    in.hash = h.h;
    in.cellSize = s.cellSize;
    return in;
}

StaticLightBake::Result StaticLightBake::bake(const Input& in, const Settings& s, int threads) {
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
    const BakeBvh bvh(std::move(tris));
    const Sampler sampler{bvh, s, in.lights};

    Result out;
    out.hash = in.hash;
    // Every vertex of every receiver, each written by exactly one thread.
    struct Job {
        Vec3 p, n;
        Mesh::BakeSample* out;
    };
    std::vector<Job> jobs;
    struct Fine {
        std::shared_ptr<Mesh> mesh;
        std::vector<CutFace> faces;
        std::vector<std::uint64_t> ids;
        std::vector<Mesh::BakeSample> samples;
    };
    std::vector<Fine> fine(in.receivers.size());
    out.records.resize(in.receivers.size());
    for (std::size_t r = 0; r < in.receivers.size(); ++r) {
        const Receiver& rec = in.receivers[r];
        Fine& f = fine[r];
        f.mesh = cut(*rec.source, rec.toWorld, in.cellSize, nullptr, &f.faces, &f.ids);
        f.samples.resize(f.mesh->vertices.size());
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(rec.toWorld)));
        for (std::size_t v = 0; v < f.mesh->vertices.size(); ++v) {
            const Mesh::Vertex& vx = f.mesh->vertices[v];
            Vec3 n = nm * vx.normal;
            n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
            jobs.push_back({Vec3(rec.toWorld * Vec4(vx.position, 1.0f)), n, &f.samples[v]});
        }
    }
    auto run = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            *jobs[i].out = sampler.sample(jobs[i].p, jobs[i].n, turnFor(jobs[i].p));
    };
    const auto n = static_cast<std::size_t>(std::max(1, threads));
    std::vector<std::thread> pool;
    const std::size_t chunk = (jobs.size() + n - 1) / n;
    for (std::size_t t = 1; t < n; ++t)
        pool.emplace_back(run, std::min(jobs.size(), t * chunk),
                          std::min(jobs.size(), (t + 1) * chunk));
    run(0, std::min(jobs.size(), chunk));
    for (auto& t : pool) t.join();
    for (std::size_t r = 0; r < in.receivers.size(); ++r) {
        const Receiver& rec = in.receivers[r];
        Fine& f = fine[r];
        Record& record = out.records[r];
        record.key = rec.key;
        record.coarse = evenParts(f.faces, f.samples);
        std::vector<std::uint64_t> ids;
        record.mesh = cut(*rec.source, rec.toWorld, in.cellSize, &record.coarse, nullptr, &ids);
        std::unordered_map<std::uint64_t, std::size_t> at;
        for (std::size_t v = 0; v < f.ids.size(); ++v) at.emplace(f.ids[v], v);
        record.samples.reserve(ids.size());
        for (std::uint64_t id : ids) record.samples.push_back(f.samples[at.at(id)]);
        record.mesh->bake = record.samples;
    }
    return out;
}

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
    u32(static_cast<std::uint32_t>(r.records.size()));
    for (const Record& rec : r.records) {
        u64(rec.key);
        u32(static_cast<std::uint32_t>(rec.coarse.size()));
        for (std::uint8_t c : rec.coarse) b.push_back(static_cast<char>(c));
        u32(static_cast<std::uint32_t>(rec.samples.size()));
        for (const Mesh::BakeSample& s : rec.samples) {
            b.push_back(static_cast<char>(s.ao));
            b.push_back(static_cast<char>(s.shadow));
        }
    }
    return b;
}

bool StaticLightBake::parse(const std::string& bytes, Result& out, std::string& error) {
    std::size_t at = 0;
    auto need = [&](std::size_t n) { return bytes.size() - at >= n; };
    auto u32 = [&]() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += 4;
        return v;
    };
    auto u64 = [&]() {
        const std::uint64_t lo = u32();
        return lo | static_cast<std::uint64_t>(u32()) << 32;
    };
    out = {};
    if (!need(20) || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a light bake";
        return false;
    }
    at = 4;
    if (u32() != kFormatVersion) {
        error = "made by another version of the bake";
        return false;
    }
    out.hash = u64();
    const std::uint32_t count = u32();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!need(12)) {
            error = "cut short";
            return false;
        }
        Record rec;
        rec.key = u64();
        const std::uint32_t faces = u32();
        if (!need(static_cast<std::size_t>(faces) + 4)) {
            error = "cut short";
            return false;
        }
        for (std::uint32_t f = 0; f < faces; ++f)
            rec.coarse.push_back(static_cast<std::uint8_t>(bytes[at++] != 0));
        const std::uint32_t n = u32();
        if (!need(static_cast<std::size_t>(n) * 2)) {
            error = "cut short";
            return false;
        }
        rec.samples.resize(n);
        for (std::uint32_t v = 0; v < n; ++v) {
            rec.samples[v].ao = static_cast<std::uint8_t>(bytes[at++]);
            rec.samples[v].shadow = static_cast<std::uint8_t>(bytes[at++]);
        }
        out.records.push_back(std::move(rec));
    }
    if (at != bytes.size()) {
        error = "has bytes past its end";
        return false;
    }
    return true;
}

StaticLightBake::Outcome StaticLightBake::apply(Input& in, const Result& r) {
    if (r.hash != in.hash || r.records.size() != in.receivers.size()) return Outcome::Stale;
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (std::size_t i = 0; i < in.receivers.size(); ++i) {
        const Receiver& rec = in.receivers[i];
        if (r.records[i].key != rec.key) return Outcome::Stale;
        meshes.push_back(
            cut(*rec.source, rec.toWorld, in.cellSize, &r.records[i].coarse, nullptr, nullptr));
        if (r.records[i].samples.size() != meshes.back()->vertices.size()) return Outcome::Stale;
    }
    for (std::size_t i = 0; i < in.receivers.size(); ++i) {
        meshes[i]->bake = r.records[i].samples;
        meshes[i]->finish(std::vector<Mesh::Submesh>(meshes[i]->submeshes()));
        // The cut is made again from its source when the data is needed after the upload: a
        // few bytes a vertex kept instead of the whole vertex.
        meshes[i]->setRemake([source = in.receivers[i].source, toWorld = in.receivers[i].toWorld,
                              cell = in.cellSize, coarse = r.records[i].coarse,
                              samples = r.records[i].samples](Mesh& m) {
            auto again = cut(*source, toWorld, cell, &coarse, nullptr, nullptr);
            m.vertices = std::move(again->vertices);
            m.indices = std::move(again->indices);
            m.bake = samples;
        });
        in.receivers[i].renderer->setMesh(meshes[i]);
    }
    // The sources now serve only to make the cuts again (and whatever else draws them).
    for (const Receiver& rec : in.receivers) rec.source->release();
    for (StaticLight& l : in.lights) l.light->inBake = true;
    return in.receivers.empty() ? Outcome::Nothing : Outcome::Applied;
}

std::filesystem::path StaticLightBake::fileFor(const std::string& sceneName) {
    return ContentPaths::assets() / "lightbake" / (sceneName + ".lightbake");
}

StaticLightBake::Outcome StaticLightBake::applyFromFile(Scene& scene) {
    if (!ContentPaths::isSafeName(scene.name())) return Outcome::Nothing;
    const auto start = std::chrono::steady_clock::now();
    Input in = gather(scene);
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

void StaticLightBake::sceneActivated(Scene& scene, bool headless) {
    if (recorder()) {
        recorder()(scene);
        return;
    }
    // Headless runs draw nothing: they skip the work.
    if (!headless) applyFromFile(scene);
}

void StaticLightBake::addStillType(std::type_index type) {
    if (std::find(stillTypes().begin(), stillTypes().end(), type) == stillTypes().end())
        stillTypes().push_back(type);
}

void StaticLightBake::setRecorder(std::function<void(Scene&)> r) {
    recorder() = std::move(r);
}

namespace {

struct Corner {
    const Mesh::Vertex* v[4];  // p0, p0 + u, p0 + u + v, p0 + v
};

Mesh::Vertex lerpVertex(const Mesh::Vertex& a, const Mesh::Vertex& b, float t) {
    Mesh::Vertex o;
    o.position = a.position + (b.position - a.position) * t;
    o.normal = a.normal + (b.normal - a.normal) * t;
    o.uv = a.uv + (b.uv - a.uv) * t;
    return o;
}

Mesh::Vertex bilinear(const Corner& c, float s, float t) {
    const Mesh::Vertex bottom = lerpVertex(*c.v[0], *c.v[1], s);
    const Mesh::Vertex top = lerpVertex(*c.v[3], *c.v[2], s);
    Mesh::Vertex o = lerpVertex(bottom, top, t);
    if (glm::length(o.normal) > 0) o.normal = glm::normalize(o.normal);
    return o;
}

int cellsFor(const Vec3& a, const Vec3& b, const Mat4& toWorld, float cell, int most) {
    const float len = glm::length(Vec3(toWorld * Vec4(b - a, 0.0f)));
    return std::clamp(static_cast<int>(std::ceil(len / cell - 1e-4f)), 1, most);
}

// Cuts as StaticLightBake::subdivide does. `coarse` leaves the grid faces it marks whole;
// `faces` receives each grid face's vertices, `ids` a name per vertex that does not depend on
// which faces were left whole.
std::shared_ptr<Mesh> cut(const Mesh& m, const Mat4& toWorld, float cell,
                          const std::vector<std::uint8_t>* coarse, std::vector<CutFace>* faces,
                          std::vector<std::uint64_t>* ids) {
    const Mesh::DataScope data(m);
    auto out = std::make_shared<Mesh>();
    out->name = m.name + " baked";
    std::vector<std::int64_t> kept(m.vertices.size(), -1);
    auto original = [&](std::uint32_t i) {
        if (kept[i] < 0) {
            kept[i] = static_cast<std::int64_t>(out->vertices.size());
            out->vertices.push_back(m.vertices[i]);
            if (ids) ids->push_back(i);
        }
        return static_cast<std::uint32_t>(kept[i]);
    };
    // New vertices are named by their face and place, the same whether or not other faces
    // were left whole.
    std::uint64_t face = 0, place = 0, triangle = 0;
    std::size_t cursor = 0;
    auto nextFlag = [&] { return coarse && cursor < coarse->size() && (*coarse)[cursor++] != 0; };
    auto add = [&](const Mesh::Vertex& v) {
        out->vertices.push_back(v);
        if (ids) ids->push_back((face + 1) << 40 | triangle << 20 | place);
        return static_cast<std::uint32_t>(out->vertices.size() - 1);
    };
    // Faces keep the winding of the triangle they came from.
    auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& facing) {
        const Vec3& pa = out->vertices[a].position;
        const Vec3 cr = glm::cross(out->vertices[b].position - pa, out->vertices[c].position - pa);
        if (glm::dot(cr, facing) < 0) std::swap(b, c);
        out->indices.insert(out->indices.end(), {a, b, c});
    };
    const auto& idx = m.indices;
    std::vector<Mesh::Submesh> subs;
    for (const Mesh::Submesh& sm : m.submeshes()) {
        const std::size_t end = std::min<std::size_t>(sm.first + sm.count, idx.size());
        const auto firstOut = static_cast<std::uint32_t>(out->indices.size());
        std::size_t i = sm.first;
        while (i + 2 < end) {
            const std::uint32_t t0[3] = {idx[i], idx[i + 1], idx[i + 2]};
            const Vec3 facing = glm::cross(m.vertices[t0[1]].position - m.vertices[t0[0]].position,
                                           m.vertices[t0[2]].position - m.vertices[t0[0]].position);
            // Two triangles that make a parallelogram (every face of a box) become a grid.
            if (i + 5 < end) {
                const std::uint32_t t1[3] = {idx[i + 3], idx[i + 4], idx[i + 5]};
                std::vector<std::uint32_t> shared, only0, only1;
                for (std::uint32_t a : t0)
                    (std::find(t1, t1 + 3, a) != t1 + 3 ? shared : only0).push_back(a);
                for (std::uint32_t b : t1)
                    if (std::find(t0, t0 + 3, b) == t0 + 3) only1.push_back(b);
                if (shared.size() == 2 && only0.size() == 1 && only1.size() == 1) {
                    const Vec3& o0 = m.vertices[only0[0]].position;
                    const Vec3& o1 = m.vertices[only1[0]].position;
                    const Vec3& s0 = m.vertices[shared[0]].position;
                    const Vec3& s1 = m.vertices[shared[1]].position;
                    const float size = glm::length(s1 - s0) + glm::length(o1 - o0);
                    const bool grid =
                        glm::length((o0 + o1) - (s0 + s1)) <= 1e-5f * std::max(size, 1e-3f);
                    if (grid && nextFlag()) {
                        emit(original(t0[0]), original(t0[1]), original(t0[2]), facing);
                        emit(original(t1[0]), original(t1[1]), original(t1[2]), facing);
                        ++face;
                        i += 6;
                        continue;
                    }
                    if (grid) {
                        const Corner c{{&m.vertices[only0[0]], &m.vertices[shared[0]],
                                        &m.vertices[only1[0]], &m.vertices[shared[1]]}};
                        const int nu = cellsFor(o0, s0, toWorld, cell, 48);
                        const int nv = cellsFor(o0, s1, toWorld, cell, 48);
                        std::vector<std::uint32_t> points;
                        for (int y = 0; y <= nv; ++y)
                            for (int x = 0; x <= nu; ++x) {
                                const bool cornerX = x == 0 || x == nu, cornerY = y == 0 || y == nv;
                                if (cornerX && cornerY) {
                                    const int k = x == 0 ? (y == 0 ? 0 : 3) : (y == 0 ? 1 : 2);
                                    const std::uint32_t cornerIds[4] = {only0[0], shared[0],
                                                                        only1[0], shared[1]};
                                    points.push_back(original(cornerIds[k]));
                                } else {
                                    place = static_cast<std::uint64_t>(y * (nu + 1) + x);
                                    points.push_back(add(bilinear(c, static_cast<float>(x) / nu,
                                                                  static_cast<float>(y) / nv)));
                                }
                            }
                        const auto row = static_cast<std::size_t>(nu + 1);
                        auto pt = [&](int x, int y) {
                            return points[static_cast<std::size_t>(y) * row +
                                          static_cast<std::size_t>(x)];
                        };
                        // Block by block; an even block is two triangles over its corners.
                        for (int by = 0; by < nv; by += kBlock)
                            for (int bx = 0; bx < nu; bx += kBlock) {
                                const int x1 = std::min(bx + kBlock, nu);
                                const int y1 = std::min(by + kBlock, nv);
                                if (nextFlag()) {
                                    emit(pt(bx, by), pt(x1, by), pt(x1, y1), facing);
                                    emit(pt(bx, by), pt(x1, y1), pt(bx, y1), facing);
                                    continue;
                                }
                                for (int y = by; y < y1; ++y)
                                    for (int x = bx; x < x1; ++x) {
                                        emit(pt(x, y), pt(x + 1, y), pt(x + 1, y + 1), facing);
                                        emit(pt(x, y), pt(x + 1, y + 1), pt(x, y + 1), facing);
                                    }
                            }
                        if (faces) faces->push_back({std::move(points), nu, nv});
                        ++face;
                        i += 6;
                        continue;
                    }
                }
            }
            // Any other triangle: cut evenly by its longest edge.
            const Vec3& p0 = m.vertices[t0[0]].position;
            const Vec3& p1 = m.vertices[t0[1]].position;
            const Vec3& p2 = m.vertices[t0[2]].position;
            const int n =
                std::max({cellsFor(p0, p1, toWorld, cell, 12), cellsFor(p1, p2, toWorld, cell, 12),
                          cellsFor(p2, p0, toWorld, cell, 12)});
            if (n == 1) {
                emit(original(t0[0]), original(t0[1]), original(t0[2]), facing);
                i += 3;
                continue;
            }
            // Rows of barycentric points: row r holds n - r + 1 of them.
            std::vector<std::uint32_t> pts;
            auto at = [&](int r, int k) {
                std::size_t o = 0;
                for (int q = 0; q < r; ++q) o += static_cast<std::size_t>(n - q + 1);
                return pts[o + static_cast<std::size_t>(k)];
            };
            for (int r = 0; r <= n; ++r)
                for (int k = 0; k <= n - r; ++k) {
                    if (r == 0 && k == 0) {
                        pts.push_back(original(t0[0]));
                    } else if (r == 0 && k == n) {
                        pts.push_back(original(t0[1]));
                    } else if (r == n) {
                        pts.push_back(original(t0[2]));
                    } else {
                        const float b1 = static_cast<float>(k) / n, b2 = static_cast<float>(r) / n;
                        const float b0 = 1 - b1 - b2;
                        Mesh::Vertex v;
                        const Mesh::Vertex& a = m.vertices[t0[0]];
                        const Mesh::Vertex& b = m.vertices[t0[1]];
                        const Mesh::Vertex& cc = m.vertices[t0[2]];
                        v.position = a.position * b0 + b.position * b1 + cc.position * b2;
                        v.normal = a.normal * b0 + b.normal * b1 + cc.normal * b2;
                        if (glm::length(v.normal) > 0) v.normal = glm::normalize(v.normal);
                        v.uv = a.uv * b0 + b.uv * b1 + cc.uv * b2;
                        place = static_cast<std::uint64_t>(r * (n + 1) + k);
                        pts.push_back(add(v));
                    }
                }
            for (int r = 0; r < n; ++r)
                for (int k = 0; k < n - r; ++k) {
                    emit(at(r, k), at(r, k + 1), at(r + 1, k), facing);
                    if (k + 1 < n - r) emit(at(r, k + 1), at(r + 1, k + 1), at(r + 1, k), facing);
                }
            ++triangle;
            i += 3;
        }
        subs.push_back({firstOut, static_cast<std::uint32_t>(out->indices.size()) - firstOut});
    }
    out->finish(std::move(subs));
    return out;
}

}  // namespace

std::shared_ptr<Mesh> StaticLightBake::subdivide(const Mesh& m, const Mat4& toWorld, float cell) {
    return cut(m, toWorld, cell, nullptr, nullptr, nullptr);
}

}  // namespace eng
