#include "engine/render/RenderSystem.h"

#include <algorithm>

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
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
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
}

void RenderSystem::render() {
    touchFrame();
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

void RenderSystem::collect(Camera& cam, const RenderPass& pass, std::vector<DrawItem>& items) {
    const Frustum frustum = Frustum::fromMatrix(pass.projection * pass.view);
    const std::uint64_t frame = currentFrame();
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        if (!r->isActiveAndEnabled()) continue;
        if (r->shadowCastingMode == MeshRenderer::ShadowCasting::ShadowsOnly) continue;
        if (!(cam.cullingMask & Layers::bit(r->gameObject().layer))) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh || mesh->indices.empty()) continue;
        const Bounds b = r->bounds();
        if (!frustum.intersects(b)) continue;
        r->noteRendered(frame);
        DrawItem base;
        base.mesh = mesh;
        base.model = r->transform().localToWorldMatrix();
        base.distance = glm::length(b.center - pass.cameraPosition);
        chooseLights(pass, b, base);
        for (std::size_t s = 0; s < mesh->submeshCount(); ++s) {
            if (mesh->submeshes()[s].count == 0) continue;
            DrawItem item = base;
            item.submesh = static_cast<std::uint32_t>(s);
            const Material* m = r->materialFor(s);
            item.material = m ? m : &fallbackMaterial();
            item.transparent = item.material->transparent;
            items.push_back(item);
        }
    }
    // Opaque front to back (cheap depth rejection), then transparent back to front.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        return a.transparent ? a.distance > b.distance : a.distance < b.distance;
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
