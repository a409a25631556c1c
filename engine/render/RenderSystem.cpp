#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <tuple>

#include "engine/content/ContentPaths.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraCallbacks.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCell.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StaticLightBake.h"
#include "engine/render/UiDrawList.h"

namespace eng {

namespace {
// Portals inside portals are bounded by their own limit; this only stops a runaway.
constexpr int kMaxNesting = 16;

const Material& fallbackMaterial() {
    static const Material m;
    return m;
}

std::uint64_t currentFrame() {
    return World::exists() ? World::current().clock().frameCount : 0;
}

template <class F>
void forCallbacks(Camera& cam, F&& f) {
    std::vector<Ref<Component>> list;
    for (const auto& c : cam.gameObject().components())
        if (dynamic_cast<CameraCallbacks*>(c.get())) list.emplace_back(c.get());
    for (auto& r : list)
        if (Component* c = r.get(); c && c->isActiveAndEnabled())
            f(*dynamic_cast<CameraCallbacks*>(c));
}

// The most a light can add to any pixel of a box (diffuse and highlight together, white
// surfaces), in the picture's 0..1 units.
float strongestShare(const LightData& l, const Bounds& b) {
    const float fall = std::max(1.0f - b.sqrDistance(l.position) / (l.range * l.range), 0.0f);
    return 2.0f * std::max({l.color.x, l.color.y, l.color.z}) * fall * fall;
}

// Below a quarter of one step of an 8-bit channel a light changes no pixel it reaches; every
// light a draw takes costs each of its pixels as much as the rest of the shading.
constexpr float kFaintShare = 0.25f / 255.0f;

void chooseLights(const RenderPass& pass, const Bounds& b, DrawItem& item) {
    struct Scored {
        float score;
        std::uint16_t index;
    };
    Scored best[DrawItem::kMaxLights];
    int n = 0;
    for (std::size_t i = 0; i < pass.lights.size(); ++i) {
        const LightData& l = pass.lights[i];
        const float d2 = b.sqrDistance(l.position);
        if (d2 > l.range * l.range) continue;
        if (strongestShare(l, b) < kFaintShare) continue;
        const float lum = l.color.x * 0.3f + l.color.y * 0.59f + l.color.z * 0.11f;
        const float score = lum / (1.0f + d2);
        if (n < DrawItem::kMaxLights) {
            best[n++] = {score, static_cast<std::uint16_t>(i)};
        } else {
            int weakest = 0;
            for (int k = 1; k < n; ++k)
                if (best[k].score < best[weakest].score) weakest = k;
            if (score > best[weakest].score) best[weakest] = {score, static_cast<std::uint16_t>(i)};
        }
    }
    // Stable order of light slots keeps uniform uploads from changing needlessly.
    for (int a = 1; a < n; ++a)
        for (int k = a; k > 0 && best[k - 1].index > best[k].index; --k)
            std::swap(best[k - 1], best[k]);
    item.lightCount = n;
    for (int k = 0; k < n; ++k) item.lights[static_cast<std::size_t>(k)] = best[k].index;
}

// Screen rectangles in normalised device coordinates.
struct NdcRect {
    float x0 = -1, y0 = -1, x1 = 1, y1 = 1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    NdcRect meet(const NdcRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool covers(const NdcRect& o) const {
        return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1;
    }
};

// The screen rectangle around points; the whole screen when one lies behind the camera.
NdcRect screenRect(const Vec3* points, int count, const Mat4& viewProj) {
    NdcRect r{1, 1, -1, -1};
    for (int k = 0; k < count; ++k) {
        const Vec4 h = viewProj * Vec4(points[k], 1.0f);
        if (h.w <= 1e-4f) return {};
        r.x0 = std::min(r.x0, h.x / h.w);
        r.y0 = std::min(r.y0, h.y / h.w);
        r.x1 = std::max(r.x1, h.x / h.w);
        r.y1 = std::max(r.y1, h.y / h.w);
    }
    return r;
}

// The screen rectangle of an opening; the whole screen when it reaches behind the camera.
NdcRect openingRect(const CellOpening& o, const Mat4& viewProj) {
    Vec3 c[4];
    o.corners(c);
    return screenRect(c, 4, viewProj);
}

// A room a pass sees, through the part of the screen its openings leave; `lookOn` is false for
// a room seen only through a shut door (its leaf is drawn, nothing beyond it).
struct SeenCell {
    RenderCell* cell;
    NdcRect rect;
    bool lookOn;
};

// The rooms a pass sees: its own, and those its openings show, each only through the part of
// the screen the openings leave. Empty when the start lies in no room (then rooms cull nothing).
void visibleCells(RenderCell* start, const Mat4& viewProj, const NdcRect& screen,
                  std::vector<SeenCell>& out) {
    out.clear();
    if (!start) return;
    out.push_back({start, screen, true});
    // Breadth first; a room is visited again only through a part of the screen not yet seen.
    constexpr std::size_t kMaxVisits = 256;
    for (std::size_t i = 0; i < out.size() && out.size() < kMaxVisits; ++i) {
        if (!out[i].lookOn) continue;
        RenderCell* cell = out[i].cell;
        const NdcRect rect = out[i].rect;
        for (const CellOpening* o : cell->openings()) {
            RenderCell* next = o->other(cell);
            if (!next) continue;
            const NdcRect r = openingRect(*o, viewProj).meet(rect);
            if (r.empty()) continue;
            const bool lookOn = !o->shut();
            bool seen = false;
            for (const SeenCell& v : out)
                if (v.cell == next && v.rect.covers(r) && (v.lookOn || !lookOn)) seen = true;
            if (!seen) out.push_back({next, r, lookOn});
        }
    }
}

// The screen rectangle of a box; the whole screen when it reaches behind the camera.
NdcRect boundsRect(const Bounds& b, const Mat4& viewProj) {
    Vec3 c[8];
    for (int k = 0; k < 8; ++k)
        c[k] = b.center + b.extents * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
    return screenRect(c, 8, viewProj);
}

// A merged room mesh drawn whole would light each of its pixels with every light that reaches
// any part of the room, and be drawn whole when a corner of it shows. Cut into blocks of about
// this size (one submesh each), each block takes only the lights that reach it and blocks out
// of view are left out.
constexpr float kBlockSize = 2.5f;

// Blocks reach a storey high: lights hang at head height, so a wall cut across its height
// would take the same lights in both halves and only double the draws.
const Vec3 kBlockShape{1.0f, 4.0f, 1.0f};

bool worthBlocks(const Bounds& b) {
    const Vec3 size = b.size();
    return std::max({size.x, size.y, size.z}) > 2 * kBlockSize;
}

// Cuts every submesh of `m` into blocks, one submesh each; returns for each new submesh the
// submesh it came from (empty when nothing was cut).
std::vector<std::size_t> splitIntoBlocks(Mesh& m) {
    if (m.indices.size() < 6 || !worthBlocks(m.bounds())) return {};
    struct Triangle {
        std::size_t submesh;
        glm::ivec3 block;
        std::uint32_t first;
    };
    std::vector<Triangle> tris;
    tris.reserve(m.indices.size() / 3);
    for (std::size_t s = 0; s < m.submeshCount(); ++s) {
        const Mesh::Submesh& sm = m.submeshes()[s];
        for (std::uint32_t i = sm.first; i + 2 < sm.first + sm.count; i += 3) {
            Vec3 c(0.0f);
            for (std::uint32_t k = 0; k < 3; ++k) c += m.vertices[m.indices[i + k]].position;
            tris.push_back({s, glm::ivec3(glm::floor(c / (3.0f * kBlockSize * kBlockShape))), i});
        }
    }
    auto key = [](const Triangle& t) {
        return std::tie(t.submesh, t.block.x, t.block.y, t.block.z);
    };
    std::stable_sort(tris.begin(), tris.end(),
                     [&](const Triangle& a, const Triangle& b) { return key(a) < key(b); });
    std::vector<std::uint32_t> indices;
    indices.reserve(m.indices.size());
    std::vector<Mesh::Submesh> subs;
    std::vector<std::size_t> from;
    for (std::size_t t = 0; t < tris.size(); ++t) {
        if (t == 0 || key(tris[t]) != key(tris[t - 1])) {
            subs.push_back({static_cast<std::uint32_t>(indices.size()), 0});
            from.push_back(tris[t].submesh);
        }
        for (std::uint32_t k = 0; k < 3; ++k) indices.push_back(m.indices[tris[t].first + k]);
        subs.back().count += 3;
    }
    if (subs.size() <= m.submeshCount()) return {};
    m.indices = std::move(indices);
    m.finish(std::move(subs));
    return from;
}

// A copy of a renderer's mesh carried into world space, submeshes kept.
std::shared_ptr<Mesh> worldCopy(const Mesh& src, const Mat4& model, const std::string& name) {
    const Mesh::DataScope data(src);
    auto out = std::make_shared<Mesh>();
    out->name = name;
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    out->vertices.reserve(src.vertices.size());
    for (Mesh::Vertex v : src.vertices) {
        v.position = Vec3(model * Vec4(v.position, 1));
        const Vec3 n = normalMat * v.normal;
        v.normal = glm::length(n) > 0 ? glm::normalize(n) : v.normal;
        out->vertices.push_back(v);
    }
    out->lightMap = src.lightMap;
    out->lightUv = src.lightUv;
    out->indices = src.indices;
    // A mirroring transform would turn the faces inside out.
    if (glm::determinant(glm::mat3(model)) < 0)
        for (std::size_t i = 0; i + 2 < out->indices.size(); i += 3)
            std::swap(out->indices[i + 1], out->indices[i + 2]);
    out->finish(std::vector<Mesh::Submesh>(src.submeshes()));
    return out;
}

bool sphereTouches(const Bounds& b, const Vec3& centre, float radius) {
    return b.sqrDistance(centre) <= radius * radius;
}

void gatherLights(RenderPass& pass) {
    pass.lights.clear();
    pass.hasDirectional = false;
    float brightest = -1;
    for (Light* l : Light::enabledLights()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        LightData d;
        d.position = l->transform().position();
        d.direction = l->transform().forward();
        d.color = Vec3(l->color) * l->intensity;
        d.range = std::max(l->range, 1e-3f);
        d.baked = l->inBake;
        if (l->type == Light::Type::Directional) {
            if (l->intensity > brightest) {
                brightest = l->intensity;
                pass.directional = d;
                pass.hasDirectional = true;
            }
            continue;
        }
        if (l->type == Light::Type::Spot) {
            d.spot = true;
            const float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad;
            d.cosOuter = std::cos(half);
            d.cosInner = std::cos(half * 0.8f);
        }
        if (pass.lights.size() < 65535) pass.lights.push_back(d);
    }
}
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device)
    : device_(device ? std::move(device) : std::make_unique<RenderDevice>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::current() {
    return World::exists() ? World::current().system<RenderSystem>() : nullptr;
}

void RenderSystem::touchFrame() {
    const std::uint64_t f = currentFrame();
    if (stats_.frame == f) return;
    stats_ = {};
    stats_.frame = f;
    rendered_.clear();
}

std::vector<Camera*> RenderSystem::camerasRenderedThisFrame() const {
    std::vector<Camera*> out;
    if (stats_.frame != currentFrame()) return out;
    for (const auto& r : rendered_)
        if (Camera* c = r.get()) out.push_back(c);
    return out;
}

void RenderSystem::onSceneActivated(Scene& scene) {
    LoadContext ctx((ContentPaths::scenes() / (scene.name() + ".json")).string());
    RenderSettings::apply(scene.settings, ctx);
    for (const auto& e : ctx.errors()) log::error("{}", e);
    // Before any merge: merged meshes carry the baked light of their parts.
    StaticLightBake::sceneActivated(scene, headless());
    // Its objects come alive after this: the geometry and the programs are readied before the
    // scene's first picture.
    pendingScene_ = scene.name();
}

void RenderSystem::prepareScene() {
    if (pendingScene_.empty()) return;
    mergeStaticGeometry();
    prepareShaders();
    if (!headless()) log::info("scene {}: {}", pendingScene_, device_->programReport());
    pendingScene_.clear();
}

namespace {
// Static geometry of one room made at load in world space: a material for each submesh, and
// how to make the mesh again, the same, after it let go of its data.
struct StaticBuild {
    RenderCell* cell = nullptr;
    int layer = 0;
    std::function<std::shared_ptr<Mesh>()> make;
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
};

// The submeshes (build, submesh) that become each submesh of one combined mesh.
using Plan = std::vector<std::vector<std::pair<std::size_t, std::size_t>>>;

std::shared_ptr<Mesh> assemble(const std::vector<std::shared_ptr<Mesh>>& sources, const Plan& plan,
                               const std::string& name) {
    auto out = std::make_shared<Mesh>();
    out->name = name;
    std::vector<std::uint32_t> base;
    const bool baked = !sources.empty() && sources.front()->baked();
    for (const auto& m : sources) {
        base.push_back(static_cast<std::uint32_t>(out->vertices.size()));
        out->vertices.insert(out->vertices.end(), m->vertices.begin(), m->vertices.end());
        if (baked) out->lightUv.insert(out->lightUv.end(), m->lightUv.begin(), m->lightUv.end());
    }
    std::vector<Mesh::Submesh> subs;
    for (const auto& members : plan) {
        subs.push_back({static_cast<std::uint32_t>(out->indices.size()), 0});
        for (const auto& [src, sub] : members) {
            const Mesh& m = *sources[src];
            const Mesh::Submesh& sm = m.submeshes()[sub];
            for (std::uint32_t i = sm.first; i < sm.first + sm.count; ++i)
                out->indices.push_back(base[src] + m.indices[i]);
            subs.back().count += sm.count;
        }
    }
    if (baked) out->lightMap = sources.front()->lightMap;
    out->finish(std::move(subs));
    return out;
}

// The lights a box takes from those lit at load: all that reach it and can change a pixel.
std::vector<std::size_t> lightsOf(const std::vector<LightData>& lights, const Bounds& b) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < lights.size(); ++i)
        if (b.sqrDistance(lights[i].position) <= lights[i].range * lights[i].range &&
            strongestShare(lights[i], b) >= kFaintShare)
            out.push_back(i);
    return out;
}

float triangleArea(const Mesh& m, std::size_t submesh) {
    const Mesh::Submesh& sm = m.submeshes()[submesh];
    float area = 0;
    for (std::uint32_t i = sm.first; i + 2 < sm.first + sm.count; i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return area;
}

// How much surface (square metres, summed over the lights it takes for nothing) a merged draw
// may shade with lights that do not reach it: slivers and edges, never a floor.
constexpr float kSpareLightArea = 0.5f;

std::vector<LightData> loadTimeLights() {
    std::vector<LightData> out;
    for (Light* l : Light::enabledLights()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        if (l->type == Light::Type::Directional) continue;
        LightData d;
        d.position = l->transform().position();
        d.color = Vec3(l->color) * l->intensity;
        d.range = std::max(l->range, 1e-3f);
        out.push_back(d);
    }
    return out;
}

// The builds of one room, layer and light map become one renderer: submeshes of one material
// that fit one block together (or lie inside one another's box) and whose lights all fit one
// draw become that draw. Every pixel keeps every light that reaches it; only slivers pay for
// lights that do not, and the number of draws falls.
void combineBuilds(World& w, std::vector<StaticBuild>& builds, const std::vector<LightData>& lights,
                   const std::string& name) {
    struct Cluster {
        const Material* material;
        std::vector<std::size_t> lights;
        Bounds box;
        float area;   // of its triangles, square metres
        float spent;  // square metres shaded with a light that does not reach them
    };
    const Vec3 blockSize = kBlockSize * kBlockShape + Vec3(1e-3f);
    auto fits = [&](const Bounds& u, const Bounds& a, const Bounds& b) {
        const Vec3 size = u.size();
        if (size.x <= blockSize.x && size.y <= blockSize.y && size.z <= blockSize.z) return true;
        // A box inside another: the bigger one is culled and lit as before.
        auto same = [](const Bounds& x, const Bounds& y) {
            return glm::all(glm::lessThanEqual(glm::abs(x.min() - y.min()), Vec3(1e-4f))) &&
                   glm::all(glm::lessThanEqual(glm::abs(x.max() - y.max()), Vec3(1e-4f)));
        };
        return same(u, a) || same(u, b);
    };
    auto gained = [](const std::vector<std::size_t>& u, const std::vector<std::size_t>& have) {
        float n = 0;
        for (std::size_t l : u) n += std::find(have.begin(), have.end(), l) == have.end() ? 1 : 0;
        return n;
    };
    std::vector<Cluster> clusters;
    Plan plan;
    std::vector<std::shared_ptr<Material>> materials;
    for (std::size_t b = 0; b < builds.size(); ++b) {
        const Mesh& m = *builds[b].mesh;
        for (std::size_t s = 0; s < m.submeshCount(); ++s) {
            const Bounds box = m.submeshBounds(s);
            const std::vector<std::size_t> lit = lightsOf(lights, box);
            const Material* mat = builds[b].materials[s].get();
            const float area = triangleArea(m, s);
            std::size_t into = clusters.size();
            std::vector<std::size_t> joined;
            float spent = 0;
            for (std::size_t c = 0; c < clusters.size() && into == clusters.size(); ++c) {
                const Cluster& k = clusters[c];
                if (k.material != mat) continue;
                Bounds both = k.box;
                both.encapsulate(box);
                if (!fits(both, k.box, box)) continue;
                // Within the light limit every pixel still takes every light that reaches it
                // (the others add nothing); only a little surface may pay for lights it does
                // not need, where a draw would cost more.
                std::vector<std::size_t> u = lightsOf(lights, both);
                if (static_cast<int>(u.size()) > DrawItem::kMaxLights) continue;
                spent = k.spent + gained(u, k.lights) * k.area + gained(u, lit) * area;
                if (spent > kSpareLightArea) continue;
                into = c;
                joined = std::move(u);
            }
            if (into == clusters.size()) {
                clusters.push_back({mat, lit, box, area, 0});
                plan.emplace_back();
                materials.push_back(builds[b].materials[s]);
            } else {
                Cluster& k = clusters[into];
                k.box.encapsulate(box);
                k.lights = std::move(joined);
                k.area += area;
                k.spent = spent;
            }
            plan[into].emplace_back(b, s);
        }
    }
    std::vector<std::shared_ptr<Mesh>> sources;
    std::vector<std::function<std::shared_ptr<Mesh>()>> makes;
    for (StaticBuild& b : builds) {
        sources.push_back(std::move(b.mesh));
        makes.push_back(std::move(b.make));
    }
    std::shared_ptr<Mesh> mesh = assemble(sources, plan, name);
    sources.clear();
    mesh->setRemake([makes = std::move(makes), plan, name](Mesh& m) {
        std::vector<std::shared_ptr<Mesh>> again;
        for (const auto& make : makes) again.push_back(make());
        auto a = assemble(again, plan, name);
        m.vertices = std::move(a->vertices);
        m.indices = std::move(a->indices);
        m.lightUv = std::move(a->lightUv);
    });
    GameObject* go = w.createGameObject(name);
    go->isStatic = true;
    go->layer = builds.front().layer;
    auto* r = go->addComponent<MeshRenderer>();
    r->setMesh(std::move(mesh));
    r->setSharedMaterials(std::move(materials));
}
}  // namespace

int RenderSystem::mergeStaticGeometry() {
    if (RenderCell::enabledCells().empty() || !World::exists()) return 0;
    // Pieces are merged only with pieces lit by the same lights: a merged mesh reaching into
    // more lights would pay for all of them on every pixel (and past the light limit, pick
    // other ones than its pieces did).
    std::vector<const Light*> lights;
    for (Light* l : Light::enabledLights())
        if (l->isActiveAndEnabled() && l->intensity > 0 && l->type != Light::Type::Directional)
            lights.push_back(l);
    auto reaching = [&](const Bounds& b) {
        std::vector<const Light*> out;
        for (const Light* l : lights) {
            const float range = std::max(l->range, 1e-3f);
            if (b.sqrDistance(l->transform().position()) <= range * range) out.push_back(l);
        }
        return out;
    };
    struct Group {
        RenderCell* cell;
        std::shared_ptr<Material> material;
        int layer;
        std::vector<const Light*> lights;
        std::vector<MeshRenderer*> members;
    };
    std::vector<Group> groups;
    const std::vector<MeshRenderer*> all = MeshRenderer::enabledRenderers();
    for (MeshRenderer* r : all) {
        if (!r->isActiveAndEnabled() || !r->gameObject().isStatic) continue;
        if (r->shadowCastingMode != MeshRenderer::ShadowCasting::On) continue;
        const auto* filter = r->getComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->submeshCount() != 1) continue;
        if (r->sharedMaterials().size() != 1 || !r->sharedMaterials()[0]) continue;
        const std::shared_ptr<Material>& m = r->sharedMaterials()[0];
        if (m->transparent) continue;
        RenderCell* cell = r->cell();
        if (!cell) continue;
        const int layer = r->gameObject().layer;
        std::vector<const Light*> lit = reaching(r->bounds());
        if (static_cast<int>(lit.size()) > DrawItem::kMaxLights) continue;
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) {
            return x.cell == cell && x.material == m && x.layer == layer && x.lights == lit;
        });
        if (g == groups.end()) {
            groups.push_back({cell, m, layer, std::move(lit), {}});
            g = groups.end() - 1;
        }
        g->members.push_back(r);
    }
    int folded = 0;
    std::vector<StaticBuild> builds;
    for (const Group& g : groups) {
        // A lone piece is worth copying only when it is big enough to cut into blocks.
        if (g.members.size() < 2 && !worthBlocks(g.members[0]->bounds())) continue;
        std::vector<Mesh::Part> parts;
        for (MeshRenderer* r : g.members)
            parts.push_back(
                {r->getComponent<MeshFilter>()->mesh, r->transform().localToWorldMatrix(), 0});
        auto make = [parts]() {
            std::shared_ptr<Mesh> m = Mesh::combine(parts);
            splitIntoBlocks(*m);
            return m;
        };
        std::shared_ptr<Mesh> mesh = Mesh::combine(parts);
        if (splitIntoBlocks(*mesh).empty() && g.members.size() < 2) continue;
        StaticBuild b{g.cell, g.layer, make, mesh, {}};
        b.materials.assign(mesh->submeshCount(), g.material);
        builds.push_back(std::move(b));
        // The pieces stay with their objects, so the merge can be made again (the same blocks
        // in the same order); those that can be made again themselves let go of their data
        // now, as the merged mesh draws them.
        for (const Mesh::Part& p : parts) p.mesh->release();
        for (MeshRenderer* r : g.members) r->setEnabled(false);
        folded += static_cast<int>(g.members.size());
    }
    // Big pieces of several materials (a room's walls with their trim) are cut the same way.
    for (MeshRenderer* r : all) {
        if (!r->isActiveAndEnabled() || !r->gameObject().isStatic) continue;
        if (r->shadowCastingMode != MeshRenderer::ShadowCasting::On) continue;
        const auto* filter = r->getComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->submeshCount() < 2) continue;
        RenderCell* cell = r->cell();
        if (!cell || !worthBlocks(r->bounds())) continue;
        bool opaque = true;
        for (const auto& m : r->sharedMaterials()) opaque = opaque && m && !m->transparent;
        if (!opaque || r->sharedMaterials().empty()) continue;
        auto make = [source = filter->mesh, model = r->transform().localToWorldMatrix()]() {
            std::shared_ptr<Mesh> m = worldCopy(*source, model, {});
            splitIntoBlocks(*m);
            return m;
        };
        std::shared_ptr<Mesh> mesh =
            worldCopy(*filter->mesh, r->transform().localToWorldMatrix(), {});
        const std::vector<std::size_t> from = splitIntoBlocks(*mesh);
        if (from.empty()) continue;
        StaticBuild b{cell, r->gameObject().layer, make, mesh, {}};
        const auto& own = r->sharedMaterials();
        for (std::size_t f : from) b.materials.push_back(own[std::min(f, own.size() - 1)]);
        builds.push_back(std::move(b));
        r->setEnabled(false);
        ++folded;
        // The piece is drawn from the merge now: its own data is only what that is made again
        // from (a mesh that cannot be made again keeps it).
        filter->mesh->release();
    }
    // One renderer for each room, layer and light map, in the order the rooms came first.
    const std::vector<LightData> loadLights = loadTimeLights();
    World& w = World::current();
    std::vector<bool> done(builds.size(), false);
    for (std::size_t i = 0; i < builds.size(); ++i) {
        if (done[i]) continue;
        auto mapOf = [](const StaticBuild& b) {
            return b.mesh->baked() ? b.mesh->lightMap.get() : nullptr;
        };
        RenderCell* const cell = builds[i].cell;
        const int layer = builds[i].layer;
        const Texture* const map = mapOf(builds[i]);
        std::vector<StaticBuild> same;
        for (std::size_t k = i; k < builds.size(); ++k) {
            const StaticBuild& b = builds[k];
            if (done[k] || b.cell != cell || b.layer != layer || mapOf(b) != map) continue;
            done[k] = true;
            same.push_back(std::move(builds[k]));
        }
        combineBuilds(w, same, loadLights, cell->gameObject().name + " merged");
        --folded;
    }
    return folded;
}

void RenderSystem::prepareShaders() {
    if (headless()) return;
    // Every shader kind the scene's renderers use, at the light counts they meet; cut variants
    // too where portals may cut travellers. Moving objects may meet other counts: those build
    // on first use.
    std::vector<LightData> lights;
    bool directional = false;
    for (Light* l : Light::enabledLights()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        if (l->type == Light::Type::Directional) {
            directional = true;
            continue;
        }
        LightData d;
        d.spot = l->type == Light::Type::Spot;
        d.position = l->transform().position();
        d.color = Vec3(l->color) * l->intensity;
        d.range = std::max(l->range, 1e-3f);
        lights.push_back(d);
    }
    std::set<std::tuple<int, int, bool, LightFeatures>> variants;  // kind, lights, baked
    bool portals = false;
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        const Mesh* mesh = r->mesh();
        const std::size_t subs = mesh ? std::max<std::size_t>(mesh->submeshCount(), 1) : 1;
        const Mat4 model = r->transform().localToWorldMatrix();
        for (std::size_t s = 0; s < subs; ++s) {
            const Bounds b = mesh && mesh->submeshCount() > 1
                                 ? mesh->submeshBounds(s).transformed(model)
                                 : r->bounds();
            int n = 0;
            LightFeatures f;
            f.directional = directional;
            for (const LightData& d : lights) {
                if (b.sqrDistance(d.position) > d.range * d.range) continue;
                if (strongestShare(d, b) < kFaintShare) continue;
                ++n;
                f.spots = f.spots || d.spot;
            }
            n = std::min(n, DrawItem::kMaxLights);
            const Material* m = r->materialFor(s);
            const Shader::Kind kind = m && m->shader ? m->shader->kind() : Shader::Kind::Lit;
            f.specular = m && m->getFloat("_Glossiness") > 0;
            portals = portals || kind == Shader::Kind::PortalScreen;
            variants.insert({static_cast<int>(kind), n, mesh && mesh->baked(), f});
        }
    }
    for (const auto& [kind, n, baked, f] : variants) {
        device_->prepare(kind, false, n, baked, f);
        if (portals) device_->prepare(kind, true, n, baked, f);
    }
}

void RenderSystem::setRenderScale(float scale) {
    scale_ = std::clamp(scale, 0.25f, 1.0f);
}

void RenderSystem::setDynamicResolution(bool on, float budgetMs, float minScale) {
    dynamic_ = on;
    budgetMs_ = std::max(budgetMs, 1.0f);
    minScale_ = std::clamp(minScale, 0.25f, 1.0f);
    averageMs_ = 0;
    framesSinceChange_ = 0;
    lastRenderTime_ = -1;
    if (!on) scale_ = 1;
}

// Real time between frames, smoothed; the scale moves in small steps and waits to see the
// effect, so the picture does not pump.
void RenderSystem::adaptScale() {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double last = lastRenderTime_;
    lastRenderTime_ = now;
    if (!dynamic_ || last < 0) return;
    const float ms = static_cast<float>((now - last) * 1000.0);
    averageMs_ = averageMs_ <= 0 ? ms : averageMs_ * 0.9f + ms * 0.1f;
    if (++framesSinceChange_ < 20) return;
    float next = scale_;
    if (averageMs_ > budgetMs_ * 1.05f)
        next = std::max(minScale_, scale_ - 0.05f);
    else if (averageMs_ < budgetMs_ * 0.75f)
        next = std::min(1.0f, scale_ + 0.05f);
    if (next != scale_) {
        scale_ = next;
        framesSinceChange_ = 0;
    }
}

void RenderSystem::render() {
    prepareScene();
    touchFrame();
    if (!headless()) adaptScale();
    device_->setSceneScale(scale_);
    device_->beginFrame(Screen::width(), Screen::height());
    for (Camera* c : Camera::allCameras()) {
        // A camera switched off by an earlier camera's callbacks stays off.
        if (c->isActiveAndEnabled()) renderCamera(*c);
    }
    UiDrawList& ui = UiDrawList::frame();
    device_->drawUi(ui, Screen::width(), Screen::height());
    ui.clear();
    device_->endFrame();
}

void RenderSystem::collect(Camera& cam, RenderPass& pass, std::vector<DrawItem>& items) {
    const Mat4 viewProj = pass.projection * pass.view;
    const Frustum frustum = Frustum::fromMatrix(viewProj);
    const std::uint64_t frame = currentFrame();
    MeshRenderer::refileMoved();

    // Rooms: what the camera's room and its openings show.
    const Vec4 clip = cam.clipRect;
    const NdcRect screen{clip.x * 2 - 1, clip.y * 2 - 1, (clip.x + clip.z) * 2 - 1,
                         (clip.y + clip.w) * 2 - 1};
    RenderCell* start = nullptr;
    if (!RenderCell::enabledCells().empty())
        start = RenderCell::at(cam.visibilityStart ? *cam.visibilityStart : pass.cameraPosition);
    // Collecting never nests (inner cameras render before it), so one list serves all passes.
    static std::vector<SeenCell> cellScratch_;
    visibleCells(start, viewProj, screen, cellScratch_);
    const bool byCells = !cellScratch_.empty();
    // A renderer of a room seen through openings is drawn only where those openings show it.
    auto cellSeen = [&](const RenderCell* c, const Bounds& b) {
        if (!c || c == start) return true;
        bool inList = false;
        NdcRect box;
        for (const SeenCell& v : cellScratch_) {
            if (v.cell != c) continue;
            if (!inList) box = boundsRect(b, viewProj);
            inList = true;
            if (!box.meet(v.rect).empty()) return true;
        }
        return false;
    };

    // Lights that can reach what the pass may draw; each draw chooses among these only.
    std::vector<LightData>& lights = pass.lights;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const LightData& l = lights[i];
        bool reaches = frustum.intersects(Bounds{l.position, Vec3(l.range)});
        if (reaches && byCells) {
            reaches = false;
            for (const SeenCell& v : cellScratch_)
                if (sphereTouches(v.cell->bounds(), l.position, l.range)) reaches = true;
            // A light outside every room lights as before.
            if (!reaches && !RenderCell::at(l.position)) reaches = true;
        }
        if (reaches) lights[kept++] = l;
    }
    lights.resize(kept);

    auto visit = [&](MeshRenderer* r, const RenderCell* cell) {
        ++stats_.renderersVisited;
        if (!r->isActiveAndEnabled()) return;
        if (r->shadowCastingMode == MeshRenderer::ShadowCasting::ShadowsOnly) return;
        if (!(cam.cullingMask & Layers::bit(r->gameObject().layer))) return;
        const Mesh* mesh = r->mesh();
        if (!mesh || mesh->triangleCount() == 0) return;
        const Bounds b = r->bounds();
        if (!frustum.intersects(b)) return;
        if (byCells && !cellSeen(cell, b)) return;
        r->noteRendered(frame);
        DrawItem base;
        base.mesh = mesh;
        base.model = r->transform().localToWorldMatrix();
        base.distance = glm::length(b.center - pass.cameraPosition);
        base.order = r->enableOrder();
        // Parts of a mesh are culled and lit on their own boxes.
        const bool byParts = mesh->submeshCount() > 1;
        if (!byParts) chooseLights(pass, b, base);
        for (std::size_t s = 0; s < mesh->submeshCount(); ++s) {
            if (mesh->submeshes()[s].count == 0) continue;
            DrawItem item = base;
            if (byParts) {
                const Bounds sb = mesh->submeshBounds(s).transformed(base.model);
                if (!frustum.intersects(sb)) continue;
                if (byCells && !cellSeen(cell, sb)) continue;
                item.distance = glm::length(sb.center - pass.cameraPosition);
                chooseLights(pass, sb, item);
            }
            item.submesh = static_cast<std::uint32_t>(s);
            const Material* m = r->materialFor(s);
            item.material = m ? m : &fallbackMaterial();
            item.transparent = item.material->transparent;
            items.push_back(item);
        }
    };
    if (!byCells) {
        for (MeshRenderer* r : MeshRenderer::enabledRenderers()) visit(r, nullptr);
    } else {
        // Only the lists of the rooms in sight, each once however many openings show it, and
        // what lies in no room.
        for (std::size_t i = 0; i < cellScratch_.size(); ++i) {
            const RenderCell* c = cellScratch_[i].cell;
            bool again = false;
            for (std::size_t k = 0; k < i && !again; ++k) again = cellScratch_[k].cell == c;
            if (again) continue;
            for (MeshRenderer* r : c->renderers()) visit(r, c);
        }
        for (MeshRenderer* r : MeshRenderer::outsideRenderers()) visit(r, nullptr);
    }
    // Opaque front to back (cheap depth rejection), then transparent back to front.
    // At equal distance the renderer enabled first draws first, whichever room list it came
    // from (it decides which of two coplanar faces shows).
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.distance != b.distance)
            return a.transparent ? a.distance > b.distance : a.distance < b.distance;
        return a.order < b.order;
    });
}

void RenderSystem::renderCamera(Camera& cam) {
    touchFrame();
    if (nesting_ >= kMaxNesting) {
        if (!nestingReported_)
            log::error("camera \"{}\": cameras rendering inside cameras went {} deep; stopped",
                       cam.gameObject().name, kMaxNesting);
        nestingReported_ = true;
        return;
    }
    struct Depth {
        int& n;
        explicit Depth(int& v) : n(v) { ++n; }
        ~Depth() { --n; }
    } depth(nesting_);
    const auto level = static_cast<std::size_t>(nesting_ - 1);
    while (itemPool_.size() <= level) {
        itemPool_.push_back(std::make_unique<std::vector<DrawItem>>());
        passPool_.push_back(std::make_unique<RenderPass>());
    }

    forCallbacks(cam, [&](CameraCallbacks& cb) { cb.onPreCull(cam); });

    RenderPass& pass = *passPool_[level];
    pass.target = cam.targetTexture.get();
    pass.targetWidth = cam.targetWidth();
    pass.targetHeight = cam.targetHeight();
    pass.viewport = cam.pixelRect();
    {
        const Vec4 v = pass.viewport, c = cam.clipRect;
        const float x0 = std::floor(v.x + v.z * std::clamp(c.x, 0.0f, 1.0f));
        const float y0 = std::floor(v.y + v.w * std::clamp(c.y, 0.0f, 1.0f));
        const float x1 = std::ceil(v.x + v.z * std::clamp(c.x + c.z, 0.0f, 1.0f));
        const float y1 = std::ceil(v.y + v.w * std::clamp(c.y + c.w, 0.0f, 1.0f));
        pass.scissor = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    if (!pass.target && scale_ < 0.999f) {
        // Drawn into the scaled view; game code keeps reading the camera in screen pixels.
        auto scaled = [&](float v) { return std::floor(v * scale_ + 0.5f); };
        pass.viewport = {scaled(pass.viewport.x), scaled(pass.viewport.y),
                         std::max(1.0f, scaled(pass.viewport.z)),
                         std::max(1.0f, scaled(pass.viewport.w))};
        pass.scissor = {scaled(pass.scissor.x), scaled(pass.scissor.y), scaled(pass.scissor.z),
                        scaled(pass.scissor.w)};
        pass.targetWidth = static_cast<int>(scaled(static_cast<float>(pass.targetWidth)));
        pass.targetHeight = static_cast<int>(scaled(static_cast<float>(pass.targetHeight)));
    }
    pass.clearColor = cam.clearFlags == Camera::ClearFlags::SolidColor;
    pass.clearDepth = cam.clearFlags != Camera::ClearFlags::Nothing;
    pass.background = cam.backgroundColor;
    pass.view = cam.viewMatrix();
    pass.projection = cam.projectionMatrix();
    pass.cameraPosition = cam.transform().position();
    pass.ambient = RenderSettings::ambientLight;
    pass.fog = RenderSettings::fog;
    pass.fogColor = RenderSettings::fogColor;
    pass.fogStart = RenderSettings::fogStartDistance;
    pass.fogEnd = RenderSettings::fogEndDistance;
    gatherLights(pass);

    std::vector<DrawItem>& items = *itemPool_[level];
    items.clear();
    collect(cam, pass, items);
    pass.snapshotTarget = false;
    if (pass.target)
        for (const DrawItem& it : items)
            if (it.material->samples(pass.target)) {
                pass.snapshotTarget = true;
                break;
            }

    device_->drawPass(pass, items);
    const std::uint64_t frame = currentFrame();
    cam.noteRendered(frame);
    rendered_.emplace_back(&cam);
    ++stats_.cameraRenders;
    stats_.drawCalls += static_cast<int>(items.size());
    for (const DrawItem& it : items) stats_.triangles += it.mesh->submeshes()[it.submesh].count / 3;
    stats_.lights += static_cast<int>(pass.lights.size()) + (pass.hasDirectional ? 1 : 0);

    forCallbacks(cam, [&](CameraCallbacks& cb) { cb.onPostRender(cam); });
}

}  // namespace eng
