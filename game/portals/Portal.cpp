#include "game/portals/Portal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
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

void Portal::CreateViewTexture() {
    Portal& linked = *linkedPortal;
    const int w = std::max(1, eng::Screen::width() / textureDivisor);
    const int h = std::max(1, eng::Screen::height() / textureDivisor);
    if (viewTexture && viewTexture->width() == w && viewTexture->height() == h) return;
    if (viewTexture) viewTexture->release();
    viewTexture = std::make_shared<eng::RenderTexture>(w, h, 16, name() + " view");
    portalCam->targetTexture = viewTexture;
    linked.screen->material().setTexture("_MainTex",
                                         std::shared_ptr<const eng::RenderTexture>(viewTexture));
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
    auto* vis = linkedScreen.getComponent<PortalRaycastToHeroScript>();
    if ((vis && !vis->VisibleForHero()) ||
        !CameraUtility::VisibleFromCamera(linkedScreen, *player)) {
        // Seen at most through another portal: a plain dark doorway, never an old picture.
        linkedScreen.material().setInt("displayMask", 0);
        return;
    }
    CreateViewTexture();

    eng::Mat4 m = poseMatrix(player->transform());
    cam->setProjectionMatrix(player->projectionMatrix());
    const int n = std::max(1, recursionLimit);
    std::vector<eng::Vec3> positions(static_cast<std::size_t>(n));
    std::vector<eng::Quat> rotations(static_cast<std::size_t>(n));
    int startIndex = 0;
    const eng::Mat4 step =
        transform().localToWorldMatrix() * linked->transform().worldToLocalMatrix();
    for (int i = 0; i < n; ++i) {
        // A deeper view is needed only while the linked screen shows through this one.
        if (i > 0 &&
            !CameraUtility::BoundsOverlap(*screenMeshFilter, *linked->screenMeshFilter, *cam))
            break;
        m = step * m;
        const auto k = static_cast<std::size_t>(n - i - 1);
        positions[k] = translationOf(m);
        rotations[k] = rotationOf(m);
        cam->transform().setPositionAndRotation(positions[k], rotations[k]);
        startIndex = static_cast<int>(k);
    }

    // Its own surface stands on the camera's near plane: leave it out of its own views.
    screenShadows_ = ownScreen->shadowCastingMode;
    ownScreen->shadowCastingMode = eng::MeshRenderer::ShadowCasting::ShadowsOnly;
    linkedScreen.material().setInt("displayMask", 0);
    for (int i = startIndex; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        cam->transform().setPositionAndRotation(positions[k], rotations[k]);
        SetNearClipPlane();
        HandleClipping();
        ClipToScreen();
        cam->render();
        if (i == startIndex) linkedScreen.material().setInt("displayMask", 1);
    }
    ownScreen->shadowCastingMode = screenShadows_;
    lastDepth_ = n - startIndex;
    lastRenderFrame_ = eng::World::current().clock().frameCount;
}

// The view is seen only through this portal's surface: draw only where it lies on screen, and
// start the room visibility just beyond the surface (the camera stands behind its wall).
void Portal::ClipToScreen() {
    eng::Camera& cam = *portalCam;
    const eng::Vec3 c = cam.transform().position();
    const int side = SideOfPortal(c);
    cam.visibilityStart = transform().position() -
                          transform().forward() * (0.3f * static_cast<float>(side ? side : 1));
    const CameraUtility::MinMax3D r =
        CameraUtility::GetScreenRectFromBounds(*screenMeshFilter, cam);
    constexpr float margin = 0.02f;
    const float x0 = std::clamp(r.xMin - margin, 0.0f, 1.0f),
                x1 = std::clamp(r.xMax + margin, 0.0f, 1.0f);
    const float y0 = std::clamp(r.yMin - margin, 0.0f, 1.0f),
                y1 = std::clamp(r.yMax + margin, 0.0f, 1.0f);
    if (r.zMax <= 0 || x1 <= x0 || y1 <= y0)
        cam.clipRect = {0, 0, 1, 1};
    else
        cam.clipRect = {x0, y0, x1 - x0, y1 - y0};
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
