#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/render/Frustum.h"

namespace eng {

class RenderTexture;

// A view of the world. Enabled cameras render every frame in order of `depth`; any camera
// (a disabled one too) renders at once when asked with render(). Camera space follows GL:
// the view matrix mirrors the game's +Z forward into -Z.
class Camera final : public Component {
  public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    Camera();
    ~Camera() override;
    bool wantsFrameCalls() const override { return false; }

    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view height
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Vec4 rect{0, 0, 1, 1};  // viewport in 0..1 of the target: x, y, width, height
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0, 0, 0, 1};
    float depth = 0;
    LayerMask cullingMask = Layers::everything();
    std::shared_ptr<RenderTexture> targetTexture;
    // Only this part of the viewport (0..1: x, y, width, height) is drawn: a portal's view
    // needs no more than its screen covers.
    Vec4 clipRect{0, 0, 1, 1};
    // Where room visibility starts when the camera itself stands outside every room (a portal
    // camera behind its wall); unset: at the camera.
    std::optional<Vec3> visibilityStart;

    // The enabled camera tagged "MainCamera", or null.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled ones, by depth

    // Width over height: of the pixel rectangle unless set.
    float aspect() const;
    void setAspect(float a) { aspect_ = a; }
    void resetAspect() { aspect_ = 0; }

    Mat4 viewMatrix() const;  // world to camera
    Mat4 cameraToWorldMatrix() const;
    Mat4 projectionMatrix() const;
    void setProjectionMatrix(const Mat4& m);
    void resetProjectionMatrix() { customProjection_ = false; }
    bool hasCustomProjection() const { return customProjection_; }
    // The current projection with its near plane replaced by a camera-space plane
    // (x, y, z normal, w distance); points with plane . (p, 1) < 0 are cut.
    Mat4 calculateObliqueMatrix(const Vec4& cameraSpacePlane) const;

    // Size of the target in pixels and the camera's part of it (x, y, width, height).
    int targetWidth() const;
    int targetHeight() const;
    Vec4 pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Viewport points: x, y in 0..1 of the camera's rectangle, z = distance in front of the
    // camera in world units. Screen points: pixels of the target, origin bottom-left.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    Vec3 screenToViewportPoint(const Vec3& screen) const;
    Vec3 viewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the point.
    Ray viewportPointToRay(Vec2 viewport) const;
    Ray screenPointToRay(Vec2 screenPx) const;

    Frustum frustum() const;

    // Renders now into the target (the screen when none).
    void render();

    // Bookkeeping, the same with and without a GPU.
    std::uint64_t lastRenderedFrame() const { return lastFrame_; }
    int rendersInFrame(std::uint64_t frame) const {
        return frame == lastFrame_ ? rendersInFrame_ : 0;
    }
    std::uint64_t renderCount() const { return renderCount_; }
    void noteRendered(std::uint64_t frame);

    void onEnable() override;
    void onDisable() override;

  private:
    float aspect_ = 0;
    bool customProjection_ = false;
    Mat4 projection_{1.0f};
    std::uint64_t lastFrame_ = 0;
    int rendersInFrame_ = 0;
    std::uint64_t renderCount_ = 0;
};

}  // namespace eng
