/*
 * Turns a camera's transform, lens settings and viewport rectangle into matrices, and maps points
 * between world, viewport and screen pixels with them. The matrices are computed anew on each
 * call, so a changed field takes effect at once. Screen conversions go through viewport space and
 * pixelRect, and the way back to the world inverts the projection, so custom and oblique
 * projections work too. A shared list of enabled cameras supplies the main camera and the draw
 * order.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace eng {

namespace {
// Raw pointers in order of enabling. onEnable adds a camera once, and both onDisable and the
// destructor take it out, so no pointer outlives its camera.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> v;
    return v;
}
float sgn(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}
}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
    auto& v = enabledCameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Camera::onEnable() {
    auto& v = enabledCameras();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::onDisable() {
    auto& v = enabledCameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::main() {
    for (Camera* c : enabledCameras())
        if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : enabledCameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // A stable sort, so cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::targetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::targetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

Vec4 Camera::pixelRect() const {
    const float tw = static_cast<float>(targetWidth()), th = static_cast<float>(targetHeight());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    // Both edges are rounded, not the width, so neighbouring rectangles meet without a gap: on a
    // target 101 wide, halves become 0 to 51 and 51 to 101. The size is at least 1 pixel, which
    // keeps the divisions in aspect and screenToViewportPoint from meeting zero.
    const float px = std::round(x0 * tw), py = std::round(y0 * th);
    return {px, py, std::max(1.0f, std::round(x1 * tw) - px),
            std::max(1.0f, std::round(y1 * th) - py)};
}

int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().z);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().w);
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    const Vec4 r = pixelRect();
    return r.z / r.w;
}

Mat4 Camera::cameraToWorldMatrix() const {
    // Position and rotation only: a scaled parent must not squash the view.
    const Transform& t = transform();
    Mat4 m = glm::mat4_cast(t.rotation());
    m[3] = Vec4(t.position(), 1.0f);
    // The flip is applied first: a camera-space point (0, 0, -5) becomes (0, 0, 5) in the object's
    // own axes, five units ahead.
    return m * glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
}

Mat4 Camera::viewMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Mat4 Camera::projectionMatrix() const {
    if (customProjection_) return projection_;
    // The near distance stays above zero and the far one beyond it, since equal planes would
    // divide by zero. A custom projection has returned already and is not clamped.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(fov * math::kDeg2Rad, aspect(), n, f);
}

void Camera::setProjectionMatrix(const Mat4& m) {
    projection_ = m;
    customProjection_ = true;
}

Mat4 Camera::calculateObliqueMatrix(const Vec4& plane) const {
    // The near plane becomes `plane`; the far plane tilts to keep depth in range
    // (Lengyel's construction for GL clip space).
    Mat4 p = projectionMatrix();
    // The corner of the far plane on the side the new plane faces, taken back to camera space from
    // clip (±1, ±1, 1, 1).
    const Vec4 q = glm::inverse(p) * Vec4(sgn(plane.x), sgn(plane.y), 1.0f, 1.0f);
    const float d = glm::dot(plane, q);
    if (std::abs(d) < 1e-12f) return p;
    // Scaled so that c . q is 2. The new depth row is c minus the w row, and w at q is 1, so q
    // gets depth 2 - 1 = 1 and stays on the far plane.
    const Vec4 c = plane * (2.0f / d);
    for (int col = 0; col < 4; ++col) p[col][2] = c[col] - p[col][3];
    return p;
}

Vec3 Camera::worldToViewportPoint(const Vec3& w) const {
    const Vec4 eye = viewMatrix() * Vec4(w, 1.0f);
    const Vec4 clip = projectionMatrix() * eye;
    // A point in the camera's own plane has w = 0 in perspective, so a tiny divisor stands in for
    // it. Behind the camera w is negative, which mirrors x and y; callers can tell by the negative
    // z of the result.
    const float cw = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {clip.x / cw * 0.5f + 0.5f, clip.y / cw * 0.5f + 0.5f, -eye.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v) const {
    const Vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::screenToViewportPoint(const Vec3& s) const {
    const Vec4 r = pixelRect();
    return {(s.x - r.x) / r.z, (s.y - r.y) / r.w, s.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& w) const {
    return viewportToScreenPoint(worldToViewportPoint(w));
}

namespace {
// The eye-space line through a viewport point, from the near to the far plane.
void eyeLine(const Mat4& proj, Vec2 viewport, Vec3& nearPt, Vec3& farPt) {
    const Mat4 inv = glm::inverse(proj);
    const float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
    const Vec4 a = inv * Vec4(x, y, -1, 1), b = inv * Vec4(x, y, 1, 1);
    nearPt = Vec3(a) / a.w;
    farPt = Vec3(b) / b.w;
}
}  // namespace

Vec3 Camera::viewportToWorldPoint(const Vec3& v) const {
    Vec3 n, f;
    eyeLine(projectionMatrix(), {v.x, v.y}, n, f);
    Vec3 eye;
    const float dz = f.z - n.z;
    if (std::abs(dz) < 1e-12f) {
        eye = n;
    } else {
        // With planes at 0.3 and 1000 and a distance of 10, t = (-10 + 0.3) / -999.7, about
        // 0.0097. Distances outside the planes extrapolate along the same line.
        const float t = (-v.z - n.z) / dz;  // eye z of the wanted point is -distance
        eye = n + (f - n) * t;
    }
    return Vec3(cameraToWorldMatrix() * Vec4(eye, 1.0f));
}

Vec3 Camera::screenToWorldPoint(const Vec3& s) const {
    return viewportToWorldPoint(screenToViewportPoint(s));
}

Ray Camera::viewportPointToRay(Vec2 v) const {
    Vec3 n, f;
    eyeLine(projectionMatrix(), v, n, f);
    const Mat4 toWorld = cameraToWorldMatrix();
    const Vec3 wn = Vec3(toWorld * Vec4(n, 1.0f)), wf = Vec3(toWorld * Vec4(f, 1.0f));
    Ray r;
    r.origin = wn;
    const Vec3 d = wf - wn;
    // Normalizing a zero vector would give NaN, so coinciding end points fall back to the camera's
    // forward.
    r.direction = glm::length(d) > 0 ? glm::normalize(d) : transform().forward();
    return r;
}

Ray Camera::screenPointToRay(Vec2 s) const {
    const Vec3 v = screenToViewportPoint({s.x, s.y, 0});
    return viewportPointToRay({v.x, v.y});
}

Frustum Camera::frustum() const {
    return Frustum::fromMatrix(projectionMatrix() * viewMatrix());
}

void Camera::noteRendered(std::uint64_t frame) {
    // The count restarts with the first render of another frame, so several renders in one frame
    // add up.
    if (frame != lastFrame_) rendersInFrame_ = 0;
    lastFrame_ = frame;
    ++rendersInFrame_;
    ++renderCount_;
}

void Camera::render() {
    if (RenderSystem* rs = RenderSystem::current())
        rs->renderCamera(*this);
    else
        noteRendered(World::exists() ? World::current().clock().frameCount : 0);
}

}  // namespace eng
