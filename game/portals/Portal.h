#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
class Camera;
class Collider;
class MeshFilter;
class RenderTexture;
}  // namespace eng

namespace gh {

class PortalTraveller;

// One surface of a portal pair. Its camera renders what the player would see standing at the
// same place behind the linked portal, into the texture the linked screen shows; a pass of
// another portal that sees the linked screen gets views of its own, drawn for that pass.
// Travellers that cross its plane are moved to the linked portal with their pose carried over.
class Portal : public eng::Component {
  public:
    eng::Ref<Portal> linkedPortal;
    eng::Ref<eng::MeshRenderer> screen;
    int recursionLimit = 5;
    // A traveller that moved more than this in one frame was jumped, not walked, through.
    static constexpr float kJumpDistance = 2.0f;
    float nearClipOffset = 0.05f;
    float nearClipLimit = 0.2f;
    std::shared_ptr<eng::RenderTexture> viewTexture;
    eng::Ref<eng::Camera> portalCam;
    eng::Ref<eng::Camera> playerCam;
    std::vector<eng::Ref<PortalTraveller>> trackedTravellers;
    eng::Ref<eng::MeshFilter> screenMeshFilter;
    eng::Ref<eng::Collider> teleportCollider;
    bool isActive = false;

    // The view texture has this fraction of the pixels the linked screen covers, on each side.
    static constexpr int textureDivisor = 5;

    ~Portal() override;
    void awake() override;
    void lateUpdate() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void onDestroy() override;

    void setActiveState(bool state);
    void PrePortalRender();
    void Render();
    void PostPortalRender();

    int SideOfPortal(const eng::Vec3& p) const;
    bool SameSideOfPortal(const eng::Vec3& a, const eng::Vec3& b) const;
    float ProtectScreenFromClipping(const eng::Vec3& viewPoint);
    void OnTravellerEnterPortal(PortalTraveller& traveller);

    // Bookkeeping for the console and tests: views rendered by the last Render (0 when it
    // skipped), and the frame it ran in.
    int lastDepth() const { return lastDepth_; }
    std::uint64_t lastRenderFrame() const { return lastRenderFrame_; }
    bool renderedThisFrame() const;
    // The part of the player's view (viewport units) the last view covered, and the texels of
    // the view texture it took.
    const eng::Vec4& viewRect() const { return viewRect_; }
    int viewWidth() const { return viewWidth_; }
    int viewHeight() const { return viewHeight_; }

    static const std::vector<Portal*>& allPortals();

  private:
    struct Restore;
    struct Lent {
        std::shared_ptr<eng::RenderTexture> texture;
        bool out = false;
    };
    int drawViews(const eng::Mat4& from, const eng::Vec4& first, const eng::Vec4& box,
                  const std::shared_ptr<eng::RenderTexture>& target);
    void showScreensSeenBy(eng::Camera& pass, const eng::Vec4& drawn, std::vector<Restore>& undo);
    bool drawForPass(const eng::Mat4& viewer, const eng::Vec4& rect, const eng::Vec4& drawn,
                     Restore& undo);
    static void putBack(std::vector<Restore>& undo);
    std::shared_ptr<eng::RenderTexture> lendTexture(int width, int height);
    void HandleTravellers();
    void CreateViewTexture(int width, int height);
    bool linkedScreenSeen(eng::Camera& player);
    void SetNearClipPlane();
    void StartVisibilityBeyondPlane();
    void HandleClipping();
    void UpdateSliceParams(PortalTraveller& traveller);
    void forgetTravellers();

    // The player's view rectangle (viewport units) the linked screen shows, and the texels of
    // the view texture it takes.
    eng::Vec4 viewRect_{0, 0, 1, 1};
    int viewWidth_ = 0, viewHeight_ = 0;
    // Textures of views drawn for other portals' passes.
    std::vector<Lent> lent_;
    int lastDepth_ = 0;
    std::uint64_t lastRenderFrame_ = 0;
};

}  // namespace gh
