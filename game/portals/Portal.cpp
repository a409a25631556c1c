#include "game/portals/Portal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderCell.h"
#include "engine/render/RenderTexture.h"
#include "game/portals/CameraUtility.h"
#include "game/portals/PortalRaycastToHeroScript.h"
#include "game/portals/PortalTraveller.h"

namespace gh {

namespace {

std::vector<Portal*>& registry() {
    static std::vector<Portal*> v;
    return v;
}

int sign(float v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Position and rotation of a matrix that may carry a (uniform) scale.
eng::Vec3 translationOf(const eng::Mat4& m) {
    return eng::Vec3(m[3]);
}
eng::Quat rotationOf(const eng::Mat4& m) {
    glm::mat3 r(m);
    for (int c = 0; c < 3; ++c) r[c] = glm::normalize(r[c]);
    return glm::normalize(glm::quat_cast(r));
}

eng::Mat4 poseMatrix(const eng::Transform& t) {
    eng::Mat4 m = glm::mat4_cast(t.rotation());
    m[3] = eng::Vec4(t.position(), 1.0f);
    return m;
}

PortalTraveller* travellerOf(eng::Collider& c) {
    if (auto* t = c.gameObject().getComponent<PortalTraveller>()) return t;
    if (eng::Rigidbody* body = c.attachedRigidbody())
        return body->gameObject().getComponent<PortalTraveller>();
    return nullptr;
}

}  // namespace

Portal::~Portal() {
    auto& v = registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<Portal*>& Portal::allPortals() {
    return registry();
}

void Portal::awake() {
    registry().push_back(this);
    for (eng::Camera* c : gameObject().getComponentsInChildren<eng::Camera>(true)) {
        portalCam = c;
        break;
    }
    // It renders only when this portal asks.
    if (eng::Camera* cam = portalCam.get()) cam->setEnabled(false);
    if (!playerCam) playerCam = eng::Camera::main();
    if (eng::MeshRenderer* s = screen.get()) {
        screenMeshFilter = s->getComponent<eng::MeshFilter>();
        s->material().setInt("displayMask", 1);
    }
    if (!teleportCollider) teleportCollider = getComponent<eng::Collider>();
    // Links are mutual.
    if (Portal* l = linkedPortal.get(); l && !l->linkedPortal) l->linkedPortal = this;
    if (!screen || !portalCam)
        eng::log::error("Portal '{}': screen or camera missing", name());
    else if (!linkedPortal)
        // A template on its own is linked by the scene that places it.
        eng::log::warn("Portal '{}': no linked portal; it shows and carries nothing", name());
    setActiveState(false);
}

void Portal::onDestroy() {
    forgetTravellers();
}

bool Portal::renderedThisFrame() const {
    return eng::World::exists() && lastRenderFrame_ == eng::World::current().clock().frameCount;
}

void Portal::setActiveState(bool state) {
    isActive = state;
    if (eng::MeshRenderer* s = screen.get()) s->setEnabled(state);
    if (eng::Collider* c = teleportCollider.get()) c->setEnabled(state);
    // A switched-off threshold lets go of whoever stands in it: no copy or cut stays behind.
    if (!state) forgetTravellers();
}

void Portal::forgetTravellers() {
    auto list = std::move(trackedTravellers);
    trackedTravellers.clear();
    for (auto& r : list)
        if (PortalTraveller* t = r.get()) t->ExitPortalThreshold();
}

int Portal::SideOfPortal(const eng::Vec3& p) const {
    return sign(glm::dot(p - transform().position(), transform().forward()));
}

bool Portal::SameSideOfPortal(const eng::Vec3& a, const eng::Vec3& b) const {
    return SideOfPortal(a) == SideOfPortal(b);
}

// ---- travel

void Portal::lateUpdate() {
    HandleTravellers();
}

void Portal::HandleTravellers() {
    if (!isActive) return;
    Portal* linked = linkedPortal.get();
    if (!linked) return;
    const eng::Transform& self = transform();
    for (std::size_t i = 0; i < trackedTravellers.size(); ++i) {
        PortalTraveller* t = trackedTravellers[i].get();
        if (!t) {
            trackedTravellers.erase(trackedTravellers.begin() + static_cast<std::ptrdiff_t>(i--));
            continue;
        }
        eng::Transform& tt = t->transform();
        const eng::Mat4 carry =
            linked->transform().localToWorldMatrix() * self.worldToLocalMatrix();
        const eng::Mat4 m = carry * poseMatrix(tt);
        // The copy follows the body itself, which may sit off the traveller's origin.
        eng::GameObject* body = t->graphicsObject.get();
        const eng::Mat4 bodyPose = body ? poseMatrix(body->transform()) : poseMatrix(tt);
        const eng::Mat4 mb = carry * bodyPose;
        const eng::Vec3 offset = tt.position() - self.position();
        // Moved farther in one frame than anyone walks, it was carried off by a jump: it left
        // the threshold, whatever side of the plane it came down on.
        if (glm::length(offset - t->previousOffsetFromPortal) > kJumpDistance) {
            trackedTravellers.erase(trackedTravellers.begin() + static_cast<std::ptrdiff_t>(i--));
            t->ExitPortalThreshold();
            continue;
        }
        const int sideNow = sign(glm::dot(offset, self.forward()));
        int sideOld = sign(glm::dot(t->previousOffsetFromPortal, self.forward()));
        // Put down exactly on this plane by a journey, it stands on the side it was heading
        // for: going on is no crossing, stepping back is.
        if (sideOld == 0 && t->arrivalSide != 0 && sideNow == t->arrivalSide) sideOld = sideNow;
        eng::GameObject* clone = t->graphicsClone.get();
        if (sideNow == sideOld) {
            if (clone) clone->transform().setPositionAndRotation(translationOf(mb), rotationOf(mb));
            t->previousOffsetFromPortal = offset;
            if (sideNow != 0) t->arrivalSide = 0;
            continue;
        }
        const eng::Vec3 oldPos = translationOf(bodyPose);
        const eng::Quat oldRot = rotationOf(bodyPose);
        t->Teleport(&transform(), &linked->transform(), translationOf(m), rotationOf(m));
        // The copy takes the body's old place, so that side of the portal shows no gap.
        if (clone) clone->transform().setPositionAndRotation(oldPos, oldRot);
        linked->OnTravellerEnterPortal(*t);
        // Counted from where it now stands, even when the far end tracked it already. Landed
        // exactly on the far plane, its next step off it would read as a crossing and throw it
        // straight back, so it remembers which way it was going.
        t->previousOffsetFromPortal = tt.position() - linked->transform().position();
        t->arrivalSide = linked->SideOfPortal(tt.position()) == 0 ? -sideOld : 0;
        trackedTravellers.erase(trackedTravellers.begin() + static_cast<std::ptrdiff_t>(i--));
    }
}

void Portal::OnTravellerEnterPortal(PortalTraveller& traveller) {
    for (const auto& r : trackedTravellers)
        if (r.get() == &traveller) return;
    traveller.EnterPortalThreshold();
    traveller.arrivalSide = 0;
    traveller.previousOffsetFromPortal = traveller.transform().position() - transform().position();
    trackedTravellers.emplace_back(&traveller);
}

void Portal::onTriggerEnter(eng::Collider& other) {
    if (!isActive) return;
    if (PortalTraveller* t = travellerOf(other)) OnTravellerEnterPortal(*t);
}

void Portal::onTriggerExit(eng::Collider& other) {
    PortalTraveller* t = travellerOf(other);
    if (!t) return;
    auto it = std::find_if(trackedTravellers.begin(), trackedTravellers.end(),
                           [t](const eng::Ref<PortalTraveller>& r) { return r.get() == t; });
    if (it == trackedTravellers.end()) return;
    trackedTravellers.erase(it);
    t->ExitPortalThreshold();
}

// ---- rendering

void Portal::PrePortalRender() {
    for (const auto& r : trackedTravellers)
        if (PortalTraveller* t = r.get()) UpdateSliceParams(*t);
}

void Portal::PostPortalRender() {
    for (const auto& r : trackedTravellers)
        if (PortalTraveller* t = r.get()) UpdateSliceParams(*t);
    if (eng::Camera* player = playerCam.get())
        ProtectScreenFromClipping(player->transform().position());
}

// The texture holds only the part of the player's view the linked screen covers, at a fifth
// of its pixels, so its cost follows the screen's size on screen, not the window's. Storage is
// kept while the needed size fits it without waste, so walking up to a portal does not make a
// new texture every few frames.
void Portal::CreateViewTexture(int w, int h) {
    Portal& linked = *linkedPortal;
    const auto fits = [](int have, int need) { return have >= need && have <= need * 2 + 16; };
    if (!viewTexture || !fits(viewTexture->width(), w) || !fits(viewTexture->height(), h)) {
        const auto roundUp = [](int v) { return (v + 15) / 16 * 16; };
        if (viewTexture) viewTexture->release();
        viewTexture =
            std::make_shared<eng::RenderTexture>(roundUp(w), roundUp(h), 16, name() + " view");
        portalCam->targetTexture = viewTexture;
        linked.screen->material().setTexture(
            "_MainTex", std::shared_ptr<const eng::RenderTexture>(viewTexture));
    }
    viewWidth_ = w;
    viewHeight_ = h;
}

namespace {

// A viewport rectangle (x, y, width, height in 0..1) of a screen-space box, or empty.
eng::Vec4 rectOf(const CameraUtility::MinMax3D& b) {
    if (b.zMax <= 0) return eng::Vec4(0);
    const float x0 = std::clamp(b.xMin, 0.0f, 1.0f), x1 = std::clamp(b.xMax, 0.0f, 1.0f);
    const float y0 = std::clamp(b.yMin, 0.0f, 1.0f), y1 = std::clamp(b.yMax, 0.0f, 1.0f);
    if (x1 <= x0 || y1 <= y0) return eng::Vec4(0);
    return {x0, y0, x1 - x0, y1 - y0};
}

eng::Vec4 meet(const eng::Vec4& a, const eng::Vec4& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    if (x1 <= x0 || y1 <= y0) return eng::Vec4(0);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool covers(const eng::Vec4& a, const eng::Vec4& b) {
    return a.x <= b.x && a.y <= b.y && a.x + a.z >= b.x + b.z && a.y + a.w >= b.y + b.w;
}

// The viewport rectangle of points; the whole view when one lies behind the camera.
eng::Vec4 viewportRect(const eng::Vec3* points, int count, const eng::Camera& cam) {
    CameraUtility::MinMax3D box(std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max());
    for (int k = 0; k < count; ++k) {
        const eng::Vec3 v = cam.worldToViewportPoint(points[k]);
        if (v.z <= 0) return {0, 0, 1, 1};
        box.AddPoint(v);
    }
    return rectOf(box);
}

// The projection that shows only `rect` of the view (viewport units) across its whole target:
// what lies outside it is outside the frustum too, so the pass also culls to it.
eng::Mat4 narrowedTo(const eng::Vec4& rect, const eng::Mat4& projection) {
    eng::Mat4 m(1.0f);
    m[0][0] = 1.0f / rect.z;
    m[1][1] = 1.0f / rect.w;
    m[3][0] = (1.0f - 2.0f * rect.x) / rect.z - 1.0f;
    m[3][1] = (1.0f - 2.0f * rect.y) / rect.w - 1.0f;
    return m * projection;
}

// Whether the room `to` can be seen from the room `from` through doorways that stand open. A
// point in no room decides nothing.
bool roomInSight(eng::RenderCell* from, eng::RenderCell* to) {
    if (!from || !to || from == to) return true;
    std::vector<eng::RenderCell*> seen{from};
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (const eng::CellOpening* o : seen[i]->openings()) {
            eng::RenderCell* next = o->other(seen[i]);
            if (!next || o->shut() || std::find(seen.begin(), seen.end(), next) != seen.end())
                continue;
            if (next == to) return true;
            seen.push_back(next);
        }
    return false;
}

// Whether a pass that starts in the room `from` sees the room `to` where `r` (its viewport
// units) lies: through open doorways, each narrowing what lies beyond it, as the renderer
// draws rooms. A point in no room decides nothing.
bool roomSeenWhere(eng::RenderCell* from, eng::RenderCell* to, const eng::Camera& pass,
                   const eng::Vec4& r) {
    if (!from || !to || from == to) return true;
    struct Seen {
        eng::RenderCell* cell;
        eng::Vec4 rect;
    };
    std::vector<Seen> seen{{from, {0, 0, 1, 1}}};
    constexpr std::size_t kMaxVisits = 256;
    for (std::size_t i = 0; i < seen.size() && seen.size() < kMaxVisits; ++i) {
        const Seen here = seen[i];
        for (const eng::CellOpening* o : here.cell->openings()) {
            eng::RenderCell* next = o->other(here.cell);
            if (!next || o->shut()) continue;
            eng::Vec3 c[4];
            o->corners(c);
            const eng::Vec4 through = meet(here.rect, viewportRect(c, 4, pass));
            if (through.z <= 0) continue;
            if (next == to && meet(through, r).z > 0) return true;
            bool known = false;
            for (const Seen& v : seen) known = known || (v.cell == next && covers(v.rect, through));
            if (!known) seen.push_back({next, through});
        }
    }
    return false;
}

// The texels (x0, y0, x1, y1) of the view's frame, at a fifth of the player's pixels, that a
// view of `rect` (frame units) takes: whole texels with one to spare on each side, so filtering
// at its edge never reads outside what was drawn.
eng::Vec4 texelsOf(const eng::Vec4& rect, float pw, float ph) {
    return {std::max(0.0f, std::floor(rect.x * pw) - 1),
            std::max(0.0f, std::floor(rect.y * ph) - 1),
            std::min(std::ceil(pw), std::ceil((rect.x + rect.z) * pw) + 1),
            std::min(std::ceil(ph), std::ceil((rect.y + rect.w) * ph) + 1)};
}

// A screen drawn by a pass that shows the frame's part `drawn` across its viewport samples the
// texture holding the texels `box` of the frame.
void mapView(eng::Material& m, const eng::Vec4& drawn, const eng::Vec4& box,
             const eng::RenderTexture& tex, float pw, float ph) {
    const float texW = static_cast<float>(tex.width()), texH = static_cast<float>(tex.height());
    m.setVector("_MainTex_ST", {drawn.z * pw / texW, drawn.w * ph / texH,
                                (drawn.x * pw - box.x) / texW, (drawn.y * ph - box.y) / texH});
}

// The portals whose views are being drawn, outermost first: a camera serves one view at a time.
std::vector<const Portal*>& drawing() {
    static std::vector<const Portal*> v;
    return v;
}

// Views for other portals' passes go three portals deep beyond the one the player looks
// through, and only so many are drawn in one frame, so a hall of mirrors cannot stall it. A
// screen beyond either shows plain.
constexpr std::size_t kNestedDepth = 3;
constexpr int kNestedViewsPerFrame = 32;

int& nestedViewsThisFrame() {
    static std::uint64_t frame = ~std::uint64_t{0};
    static int views = 0;
    const std::uint64_t now = eng::World::current().clock().frameCount;
    if (now != frame) {
        frame = now;
        views = 0;
    }
    return views;
}

}  // namespace

// What a pass changed on a screen it draws, put back once it has drawn: the same screen shows
// another picture in each pass that sees it.
struct Portal::Restore {
    eng::MeshRenderer* screen;
    eng::Material material;
    eng::Vec3 position, scale;
    Portal* lender = nullptr;
    const eng::RenderTexture* lent = nullptr;
};

bool Portal::linkedScreenSeen(eng::Camera& player) {
    Portal& linked = *linkedPortal;
    eng::MeshRenderer& linkedScreen = *linked.screen;
    if (!CameraUtility::VisibleFromCamera(linkedScreen, player)) return false;
    // Under a texel of the view texture either way (far off, or seen edge on), a view would
    // show nothing.
    const eng::Vec4 r =
        rectOf(CameraUtility::GetScreenRectFromBounds(*linked.screenMeshFilter, player));
    const float texelsX = r.z * static_cast<float>(player.pixelWidth()) / textureDivisor;
    const float texelsY = r.w * static_cast<float>(player.pixelHeight()) / textureDivisor;
    if (texelsX < 1 || texelsY < 1) return false;
    // In a room behind shut doors the player's own view draws nothing of it.
    if (!eng::RenderCell::enabledCells().empty() &&
        !roomInSight(eng::RenderCell::at(player.transform().position()), linkedScreen.cell()))
        return false;
    auto* vis = linkedScreen.getComponent<PortalRaycastToHeroScript>();
    if (vis && !vis->VisibleForHero()) {
        // The ray runs each physics step; one that came into sight since is looked at now, so
        // it shows its view in the very frame it appears.
        vis->check();
        if (!vis->VisibleForHero()) return false;
    }
    viewRect_ = r;
    return true;
}

void Portal::Render() {
    lastDepth_ = 0;
    Portal* linked = linkedPortal.get();
    eng::Camera* cam = portalCam.get();
    // A scene that names no player camera uses the main one, once there is one.
    if (!playerCam) playerCam = eng::Camera::main();
    eng::Camera* player = playerCam.get();
    if (!isActive || !linked || !cam || !player || !screen || !linked->screen ||
        !screenMeshFilter || !linked->screenMeshFilter)
        return;
    eng::MeshRenderer& linkedScreen = *linked->screen;
    if (!linkedScreenSeen(*player)) {
        // Seen at most through another portal, whose passes draw it a view of their own: to the
        // player's own view it is a plain dark doorway, never an old picture.
        linkedScreen.material().setInt("displayMask", 0);
        return;
    }
    const float pw = static_cast<float>(player->pixelWidth()) / textureDivisor;
    const float ph = static_cast<float>(player->pixelHeight()) / textureDivisor;
    const eng::Vec4 box = texelsOf(viewRect_, pw, ph);
    CreateViewTexture(static_cast<int>(box.z - box.x), static_cast<int>(box.w - box.y));
    viewRect_ = {box.x / pw, box.y / ph, (box.z - box.x) / pw, (box.w - box.y) / ph};
    drawing().push_back(this);
    lastDepth_ = drawViews(poseMatrix(player->transform()), viewRect_, box, viewTexture);
    drawing().pop_back();
    // The player sees the texture's part across the screen's rectangle of the view.
    mapView(linkedScreen.material(), {0, 0, 1, 1}, box, *viewTexture, pw, ph);
    lastRenderFrame_ = eng::World::current().clock().frameCount;
}

// The views of this portal for a viewer at `from` (the player, or a pass of another portal's
// camera) whose linked screen covers `first` of the frame, into the texels `box` of `target`;
// returns how many were drawn. Every view is drawn with the player's projection narrowed to its
// part of the frame, so each level's picture lies at the texels the level before samples.
int Portal::drawViews(const eng::Mat4& from, const eng::Vec4& first, const eng::Vec4& box,
                      const std::shared_ptr<eng::RenderTexture>& target) {
    Portal& linked = *linkedPortal;
    eng::Camera& cam = *portalCam;
    eng::Camera& player = *playerCam;
    eng::MeshRenderer& ownScreen = *screen;
    const float pw = static_cast<float>(player.pixelWidth()) / textureDivisor;
    const float ph = static_cast<float>(player.pixelHeight()) / textureDivisor;
    cam.targetTexture = target;

    eng::Mat4 m = from;
    cam.setProjectionMatrix(player.projectionMatrix());
    const int n = std::max(1, recursionLimit);
    std::vector<eng::Vec3> positions(static_cast<std::size_t>(n));
    std::vector<eng::Quat> rotations(static_cast<std::size_t>(n));
    std::vector<eng::Vec4> rects(static_cast<std::size_t>(n));
    int startIndex = n;
    const eng::Mat4 step =
        transform().localToWorldMatrix() * linked.transform().worldToLocalMatrix();
    eng::Vec4 parent = first;
    for (int i = 0; i < n; ++i) {
        // A deeper view is needed only while the linked screen shows through this one.
        if (i > 0 &&
            !CameraUtility::BoundsOverlap(*screenMeshFilter, *linked.screenMeshFilter, cam))
            break;
        const eng::Mat4 next = step * m;
        cam.transform().setPositionAndRotation(translationOf(next), rotationOf(next));
        // Each view is seen only through the screens in front of it: drawn where they all meet.
        const eng::Vec4 r =
            i == 0 ? first
                   : meet(parent,
                          rectOf(CameraUtility::GetScreenRectFromBounds(*screenMeshFilter, cam)));
        // Smaller than a texel it shows nothing: the screen before it stays plain.
        if (r.z * pw < 1 || r.w * ph < 1) break;
        m = next;
        parent = r;
        const auto k = static_cast<std::size_t>(n - i - 1);
        positions[k] = translationOf(m);
        rotations[k] = rotationOf(m);
        rects[k] = r;
        startIndex = static_cast<int>(k);
    }

    // Its own surface stands on the camera's near plane: leave it out of its own views.
    const eng::MeshRenderer::ShadowCasting shadows = ownScreen.shadowCastingMode;
    ownScreen.shadowCastingMode = eng::MeshRenderer::ShadowCasting::ShadowsOnly;
    eng::Material& linkedMaterial = linked.screen->material();
    linkedMaterial.setTexture("_MainTex", std::shared_ptr<const eng::RenderTexture>(target));
    linkedMaterial.setInt("displayMask", 0);
    const float texW = static_cast<float>(target->width());
    const float texH = static_cast<float>(target->height());
    const float boxW = box.z - box.x, boxH = box.w - box.y;
    std::vector<Restore> undo;
    for (int i = startIndex; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        cam.transform().setPositionAndRotation(positions[k], rotations[k]);
        // The view's own texels of the texture, and the projection that fills exactly them.
        const eng::Vec4& r = rects[k];
        const float x0 = std::floor(r.x * pw) - box.x, x1 = std::ceil((r.x + r.z) * pw) - box.x;
        const float y0 = std::floor(r.y * ph) - box.y, y1 = std::ceil((r.y + r.w) * ph) - box.y;
        const float vx0 = std::max(0.0f, x0), vy0 = std::max(0.0f, y0);
        const float vx1 = std::min(boxW, x1), vy1 = std::min(boxH, y1);
        cam.rect = {vx0 / texW, vy0 / texH, (vx1 - vx0) / texW, (vy1 - vy0) / texH};
        cam.clipRect = {0, 0, 1, 1};
        const eng::Vec4 drawn = {(vx0 + box.x) / pw, (vy0 + box.y) / ph, (vx1 - vx0) / pw,
                                 (vy1 - vy0) / ph};
        SetNearClipPlane();
        cam.setProjectionMatrix(narrowedTo(drawn, cam.projectionMatrix()));
        StartVisibilityBeyondPlane();
        showScreensSeenBy(cam, drawn, undo);
        HandleClipping();
        // The deeper view this one shows through the linked screen lies at the same texels.
        mapView(linkedMaterial, drawn, box, *target, pw, ph);
        cam.render();
        putBack(undo);
        if (i == startIndex) linkedMaterial.setInt("displayMask", 1);
    }
    ownScreen.shadowCastingMode = shadows;
    return n - startIndex;
}

// Other portals' screens that the pass about to be drawn by `pass` shows get views drawn for
// it, with its mapping; those that cannot have one show plain. Its own two screens are its
// own recursion and its own surface.
void Portal::showScreensSeenBy(eng::Camera& pass, const eng::Vec4& drawn,
                               std::vector<Restore>& undo) {
    const eng::Frustum frustum = pass.frustum();
    eng::RenderCell* start = nullptr;
    if (!eng::RenderCell::enabledCells().empty())
        start = eng::RenderCell::at(pass.visibilityStart ? *pass.visibilityStart
                                                         : pass.transform().position());
    const eng::Mat4 viewer = poseMatrix(pass.transform());
    for (Portal* q : allPortals()) {
        Portal* owner = q->linkedPortal.get();
        if (q == this || owner == this || !owner) continue;
        eng::MeshRenderer* s = owner->screen.get();
        if (!s || !owner->screenMeshFilter || !s->isActiveAndEnabled() ||
            s->shadowCastingMode == eng::MeshRenderer::ShadowCasting::ShadowsOnly ||
            !(pass.cullingMask & eng::Layers::bit(s->gameObject().layer)) ||
            !frustum.intersects(s->bounds()))
            continue;
        const eng::Vec4 v =
            rectOf(CameraUtility::GetScreenRectFromBounds(*owner->screenMeshFilter, pass));
        if (v.z <= 0 || !roomSeenWhere(start, s->cell(), pass, v)) continue;
        eng::Transform& st = s->transform();
        undo.push_back({s, s->material(), st.localPosition(), st.localScale()});
        const eng::Vec4 rect{drawn.x + v.x * drawn.z, drawn.y + v.y * drawn.w, v.z * drawn.z,
                             v.w * drawn.w};
        if (q->drawForPass(viewer, rect, drawn, undo.back()))
            owner->ProtectScreenFromClipping(pass.transform().position());
        else
            s->material().setInt("displayMask", 0);
    }
}

// This portal's views for another portal's pass at `viewer`, whose part `drawn` of the frame
// shows the linked screen over `rect`; false when it cannot have them (switched off, its
// camera already serves a view further out, too deep, too many this frame, or too small).
bool Portal::drawForPass(const eng::Mat4& viewer, const eng::Vec4& rect, const eng::Vec4& drawn,
                         Restore& undo) {
    auto& stack = drawing();
    if (!isActive || std::find(stack.begin(), stack.end(), this) != stack.end() ||
        stack.size() > kNestedDepth || nestedViewsThisFrame() >= kNestedViewsPerFrame)
        return false;
    if (!portalCam || !playerCam || !screen || !screenMeshFilter || !linkedPortal->screenMeshFilter)
        return false;
    const float pw = static_cast<float>(playerCam->pixelWidth()) / textureDivisor;
    const float ph = static_cast<float>(playerCam->pixelHeight()) / textureDivisor;
    if (rect.z * pw < 1 || rect.w * ph < 1) return false;
    const eng::Vec4 box = texelsOf(rect, pw, ph);
    std::shared_ptr<eng::RenderTexture> tex =
        lendTexture(static_cast<int>(box.z - box.x), static_cast<int>(box.w - box.y));
    undo.lender = this;
    undo.lent = tex.get();
    stack.push_back(this);
    const int depth = drawViews(viewer, rect, box, tex);
    stack.pop_back();
    nestedViewsThisFrame() += depth;
    if (depth == 0) return false;
    mapView(linkedPortal->screen->material(), drawn, box, *tex, pw, ph);
    return true;
}

void Portal::putBack(std::vector<Restore>& undo) {
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        it->screen->material() = it->material;
        it->screen->transform().setLocalPosition(it->position);
        it->screen->transform().setLocalScale(it->scale);
        if (it->lender)
            for (Lent& l : it->lender->lent_)
                if (l.texture.get() == it->lent) l.out = false;
    }
    undo.clear();
}

// A texture for a view drawn for another portal's pass, kept for the next such view; one is
// out per pass that waits to draw with it.
std::shared_ptr<eng::RenderTexture> Portal::lendTexture(int w, int h) {
    const auto fits = [](int have, int need) { return have >= need && have <= need * 2 + 16; };
    const auto roundUp = [](int v) { return (v + 15) / 16 * 16; };
    Lent* spare = nullptr;
    for (Lent& l : lent_) {
        if (l.out) continue;
        if (fits(l.texture->width(), w) && fits(l.texture->height(), h)) {
            l.out = true;
            return l.texture;
        }
        spare = &l;
    }
    if (spare) {
        spare->texture->setSize(roundUp(w), roundUp(h));
    } else {
        lent_.push_back({std::make_shared<eng::RenderTexture>(roundUp(w), roundUp(h), 16,
                                                              name() + " nested view")});
        spare = &lent_.back();
    }
    spare->out = true;
    return spare->texture;
}

// The camera stands behind its portal's wall, in no room or the wrong one: room visibility
// starts just beyond the surface, in the room the view shows.
void Portal::StartVisibilityBeyondPlane() {
    eng::Camera& cam = *portalCam;
    const int side = SideOfPortal(cam.transform().position());
    cam.visibilityStart = transform().position() -
                          transform().forward() * (0.3f * static_cast<float>(side ? side : 1));
}

void Portal::SetNearClipPlane() {
    eng::Camera& cam = *portalCam;
    const eng::Transform& plane = transform();
    const int dot = sign(glm::dot(plane.forward(), plane.position() - cam.transform().position()));
    const eng::Mat4 worldToCamera = cam.viewMatrix();
    const eng::Vec3 point = eng::Vec3(worldToCamera * eng::Vec4(plane.position(), 1.0f));
    const eng::Vec3 normal = glm::mat3(worldToCamera) * plane.forward() * static_cast<float>(dot);
    const float distance = -glm::dot(point, normal) + nearClipOffset;
    // Too close to the camera the oblique matrix loses its depth; the plain one does then.
    if (std::abs(distance) > nearClipLimit)
        cam.setProjectionMatrix(playerCam->calculateObliqueMatrix(eng::Vec4(normal, distance)));
    else
        cam.setProjectionMatrix(playerCam->projectionMatrix());
}

void Portal::HandleClipping() {
    constexpr float hideDst = -1000, showDst = 1000;
    Portal& linked = *linkedPortal;
    const eng::Vec3 c = portalCam->transform().position();
    const float thickness = linked.ProtectScreenFromClipping(c);
    for (const auto& r : trackedTravellers) {
        PortalTraveller* t = r.get();
        if (!t) continue;
        const eng::Vec3 p = t->transform().position();
        t->SetSliceOffsetDst(SameSideOfPortal(p, c) ? hideDst : showDst, false);
        const int cloneSide = -SideOfPortal(p);
        t->SetSliceOffsetDst(linked.SideOfPortal(c) == cloneSide ? thickness : -thickness, true);
    }
    for (const auto& r : linked.trackedTravellers) {
        PortalTraveller* t = r.get();
        if (!t) continue;
        const eng::GameObject* body = t->graphicsObject.get();
        const eng::Vec3 bodyPos = body ? body->transform().position() : t->transform().position();
        t->SetSliceOffsetDst(linked.SideOfPortal(bodyPos) == SideOfPortal(c) ? showDst : hideDst,
                             true);
        const bool sameSide =
            linked.SideOfPortal(t->transform().position()) == linked.SideOfPortal(c);
        t->SetSliceOffsetDst(sameSide ? thickness : -thickness, false);
    }
}

void Portal::UpdateSliceParams(PortalTraveller& t) {
    Portal& linked = *linkedPortal;
    const eng::Vec3 p = t.transform().position();
    const int side = SideOfPortal(p);
    const eng::Vec3 bodyNormal = transform().forward() * static_cast<float>(-side);
    const eng::Vec3 cloneNormal = linked.transform().forward() * static_cast<float>(side);
    const float thickness = screen ? screen->transform().localScale().z : 0.0f;
    const eng::Vec3 cam = playerCam ? playerCam->transform().position() : p;
    const float bodyOffset = SameSideOfPortal(cam, p) ? 0.0f : -thickness;
    const float cloneOffset = side == linked.SideOfPortal(cam) ? -thickness : 0.0f;
    t.setSlice(false, transform().position(), bodyNormal, bodyOffset);
    t.setSlice(true, linked.transform().position(), cloneNormal, cloneOffset);
}

float Portal::ProtectScreenFromClipping(const eng::Vec3& viewPoint) {
    eng::MeshRenderer* s = screen.get();
    eng::Camera* player = playerCam.get();
    if (!s || !player) return 0;
    const float nearDst = player->nearClipPlane;
    const float halfHeight = nearDst * std::tan(player->fieldOfView * 0.5f * eng::math::kDeg2Rad);
    const float halfWidth = halfHeight * player->aspect();
    const float thickness = glm::length(eng::Vec3(halfWidth, halfHeight, nearDst));
    eng::Transform& st = s->transform();
    const bool facingAway = glm::dot(transform().forward(), transform().position() - viewPoint) > 0;
    const eng::Vec3 scale = st.localScale();
    st.setLocalScale({scale.x, scale.y, thickness});
    st.setLocalPosition({0, 0, (facingAway ? 0.5f : -0.5f) * thickness});
    return thickness;
}

}  // namespace gh
