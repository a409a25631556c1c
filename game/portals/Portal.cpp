#include "game/portals/Portal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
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
        screenShadows_ = s->shadowCastingMode;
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

}  // namespace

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
    eng::MeshRenderer* ownScreen = screen.get();
    if (!isActive || !linked || !cam || !player || !ownScreen || !linked->screen ||
        !screenMeshFilter || !linked->screenMeshFilter)
        return;
    eng::MeshRenderer& linkedScreen = *linked->screen;
    if (!linkedScreenSeen(*player)) {
        // Seen at most through another portal: a plain dark doorway, never an old picture.
        linkedScreen.material().setInt("displayMask", 0);
        return;
    }

    // The part of the player's view the linked screen covers, in whole texels with one to
    // spare on each side, so filtering at its edge never reads outside what was drawn.
    const float pw = static_cast<float>(player->pixelWidth()) / textureDivisor;
    const float ph = static_cast<float>(player->pixelHeight()) / textureDivisor;
    const float tx0 = std::max(0.0f, std::floor(viewRect_.x * pw) - 1);
    const float ty0 = std::max(0.0f, std::floor(viewRect_.y * ph) - 1);
    const float tx1 = std::min(std::ceil(pw), std::ceil((viewRect_.x + viewRect_.z) * pw) + 1);
    const float ty1 = std::min(std::ceil(ph), std::ceil((viewRect_.y + viewRect_.w) * ph) + 1);
    CreateViewTexture(static_cast<int>(tx1 - tx0), static_cast<int>(ty1 - ty0));
    viewRect_ = {tx0 / pw, ty0 / ph, (tx1 - tx0) / pw, (ty1 - ty0) / ph};

    eng::Mat4 m = poseMatrix(player->transform());
    cam->setProjectionMatrix(player->projectionMatrix());
    const int n = std::max(1, recursionLimit);
    std::vector<eng::Vec3> positions(static_cast<std::size_t>(n));
    std::vector<eng::Quat> rotations(static_cast<std::size_t>(n));
    std::vector<eng::Vec4> rects(static_cast<std::size_t>(n));
    int startIndex = n;
    const eng::Mat4 step =
        transform().localToWorldMatrix() * linked->transform().worldToLocalMatrix();
    eng::Vec4 parent = viewRect_;
    for (int i = 0; i < n; ++i) {
        // A deeper view is needed only while the linked screen shows through this one.
        if (i > 0 &&
            !CameraUtility::BoundsOverlap(*screenMeshFilter, *linked->screenMeshFilter, *cam))
            break;
        const eng::Mat4 next = step * m;
        cam->transform().setPositionAndRotation(translationOf(next), rotationOf(next));
        // Each view is seen only through the screens in front of it: drawn where they all meet.
        const eng::Vec4 r =
            i == 0 ? viewRect_
                   : meet(parent,
                          rectOf(CameraUtility::GetScreenRectFromBounds(*screenMeshFilter, *cam)));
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
    screenShadows_ = ownScreen->shadowCastingMode;
    ownScreen->shadowCastingMode = eng::MeshRenderer::ShadowCasting::ShadowsOnly;
    eng::Material& linkedMaterial = linkedScreen.material();
    linkedMaterial.setInt("displayMask", 0);
    const float texW = static_cast<float>(viewTexture->width());
    const float texH = static_cast<float>(viewTexture->height());
    for (int i = startIndex; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        cam->transform().setPositionAndRotation(positions[k], rotations[k]);
        // The view's own texels of the texture, and the projection that fills exactly them.
        const eng::Vec4& r = rects[k];
        const float x0 = std::floor(r.x * pw) - tx0, x1 = std::ceil((r.x + r.z) * pw) - tx0;
        const float y0 = std::floor(r.y * ph) - ty0, y1 = std::ceil((r.y + r.w) * ph) - ty0;
        const float vx0 = std::max(0.0f, x0), vy0 = std::max(0.0f, y0);
        const float vx1 = std::min(static_cast<float>(viewWidth_), x1);
        const float vy1 = std::min(static_cast<float>(viewHeight_), y1);
        cam->rect = {vx0 / texW, vy0 / texH, (vx1 - vx0) / texW, (vy1 - vy0) / texH};
        cam->clipRect = {0, 0, 1, 1};
        const eng::Vec4 drawn = {(vx0 + tx0) / pw, (vy0 + ty0) / ph, (vx1 - vx0) / pw,
                                 (vy1 - vy0) / ph};
        SetNearClipPlane();
        cam->setProjectionMatrix(narrowedTo(drawn, cam->projectionMatrix()));
        HandleClipping();
        StartVisibilityBeyondPlane();
        // The deeper view this one shows through the linked screen lies at the same texels.
        linkedMaterial.setVector("_MainTex_ST",
                                 {cam->rect.z, cam->rect.w, cam->rect.x, cam->rect.y});
        cam->render();
        if (i == startIndex) linkedMaterial.setInt("displayMask", 1);
    }
    ownScreen->shadowCastingMode = screenShadows_;
    // The player sees the texture's part across the screen's rectangle of the view.
    const float sx = static_cast<float>(viewWidth_) / texW / viewRect_.z;
    const float sy = static_cast<float>(viewHeight_) / texH / viewRect_.w;
    linkedMaterial.setVector("_MainTex_ST", {sx, sy, -viewRect_.x * sx, -viewRect_.y * sy});
    lastDepth_ = n - startIndex;
    lastRenderFrame_ = eng::World::current().clock().frameCount;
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
