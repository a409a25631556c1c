#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/RenderDevice.h"

namespace eng {

class Camera;

// Draws the world every frame: enabled cameras by depth, then the interface's draw list on
// top. Culling, sorting, light choice and all bookkeeping happen here, the same with the GL
// device and with the null one, so headless runs keep the state the game reads.
class RenderSystem : public System {
  public:
    // Without a device it draws nothing (the null renderer).
    explicit RenderSystem(std::unique_ptr<RenderDevice> device = nullptr);
    ~RenderSystem() override;

    // The current world's renderer, or null.
    static RenderSystem* current();

    int order() const override { return 1000; }
    void render() override;
    void onSceneActivated(Scene& scene) override;
    // Builds the shader programs the loaded renderers will need.
    void prepareShaders();
    // In levels made of rooms: the static renderers of each room that share a material become
    // one renderer of one combined mesh (the originals are switched off, their colliders stay).
    // Returns how many renderers were folded into others.
    int mergeStaticGeometry();

    // Renders one camera now (Camera::render comes here).
    void renderCamera(Camera& camera);

    struct FrameStats {
        std::uint64_t frame = 0;
        int cameraRenders = 0;
        int drawCalls = 0;
        std::size_t triangles = 0;
        int lights = 0;            // lights handed to draws, summed over passes
        int renderersVisited = 0;  // renderers a pass looked at, summed over passes
    };
    // The 3D view's share of the screen's pixels on each side (0.25..1); the interface is
    // always drawn at full size.
    void setRenderScale(float scale);
    float renderScale() const { return scale_; }
    // Adjusts the render scale to hold the frame budget: down when frames run long, back up
    // when there is room.
    void setDynamicResolution(bool on, float budgetMs = 16.7f, float minScale = 0.5f);
    bool dynamicResolution() const { return dynamic_; }

    // Of the frame being drawn (or last drawn).
    const FrameStats& stats() const { return stats_; }
    // Cameras that rendered in the current frame, in render order (repeats kept).
    std::vector<Camera*> camerasRenderedThisFrame() const;
    bool headless() const { return device_->isNull(); }
    RenderDevice& device() { return *device_; }

  private:
    void touchFrame();
    void collect(Camera& cam, struct RenderPass& pass, std::vector<DrawItem>& items);

    void adaptScale();
    void prepareScene();
    std::string pendingScene_;
    std::unique_ptr<RenderDevice> device_;
    float scale_ = 1;
    bool dynamic_ = false;
    float budgetMs_ = 16.7f, minScale_ = 0.5f, averageMs_ = 0;
    int framesSinceChange_ = 0;
    double lastRenderTime_ = -1;
    FrameStats stats_;
    std::vector<Ref<Camera>> rendered_;
    int nesting_ = 0;
    bool nestingReported_ = false;
    std::vector<std::unique_ptr<std::vector<DrawItem>>> itemPool_;  // one list per nesting level
    std::vector<std::unique_ptr<RenderPass>> passPool_;
};

// The renderer of headless runs: everything but the drawing.
class NullRenderSystem final : public RenderSystem {
  public:
    NullRenderSystem() : RenderSystem(nullptr) {}
};

}  // namespace eng
