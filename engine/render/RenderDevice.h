#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Material;
class Mesh;
class RenderTexture;
class Texture;
class UiDrawList;

// What the GPU is told: prepared by the RenderSystem (culling, sorting, light choice), so
// a device only draws, and the null device can skip it all.
struct LightData {
    bool spot = false;
    Vec3 position{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 color{1.0f};  // colour x intensity
    float range = 10;
    float cosOuter = -1, cosInner = -1;  // spot cone
    bool baked = false;                  // its shadows are in the static light bake
};

// What a lit program computes beyond its point lights' diffuse light. A software renderer runs
// every branch of a shader for every pixel, so each is a variant of its own, left out where no
// draw needs it.
struct LightFeatures {
    bool directional = false;  // the pass has a directional light
    bool spots = false;        // some of the draw's lights are spots
    bool specular = true;      // the material has highlights
    auto operator<=>(const LightFeatures&) const = default;
};

struct DrawItem {
    static constexpr int kMaxLights = 8;
    using LightSet = std::array<std::uint16_t, kMaxLights>;
    const Mesh* mesh = nullptr;
    std::uint32_t submesh = 0;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    float distance = 0;       // from the camera, for sorting
    std::uint64_t order = 0;  // breaks ties of distance: the renderer's enable order
    bool transparent = false;
    int lightCount = 0;
    LightSet lights{};  // indices into RenderPass::lights
};

struct RenderPass {
    const RenderTexture* target = nullptr;  // null: the screen
    int targetWidth = 0, targetHeight = 0;
    Vec4 viewport{0.0f};  // pixels: x, y, width, height
    Vec4 scissor{0.0f};   // pixels; drawing and clearing stay inside it
    bool clearColor = true, clearDepth = true;
    Color background{0, 0, 0, 1};
    Mat4 view{1.0f}, projection{1.0f};
    Vec3 cameraPosition{0.0f};
    Color ambient{0.2f};
    bool fog = false;
    Color fogColor{0.5f};
    float fogStart = 0, fogEnd = 300;
    std::vector<LightData> lights;  // point and spot lights
    bool hasDirectional = false;
    LightData directional;
    // A material in this pass shows the target itself: it must see the previous picture.
    bool snapshotTarget = false;
};

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;
    virtual bool isNull() const { return true; }
    virtual std::string description() const { return "null renderer"; }
    // How the shader programs built so far came about (empty for devices without programs).
    virtual std::string programReport() const { return {}; }
    virtual void beginFrame(int screenWidth, int screenHeight) {
        (void)screenWidth;
        (void)screenHeight;
    }
    // Opaque items first (front to back), then transparent ones (back to front).
    virtual void drawPass(const RenderPass& pass, const std::vector<DrawItem>& items) {
        (void)pass;
        (void)items;
    }
    virtual void drawUi(const UiDrawList& list, int screenWidth, int screenHeight) {
        (void)list;
        (void)screenWidth;
        (void)screenHeight;
    }
    virtual void endFrame() {}
    // The 3D view is drawn at this fraction of the screen's pixels and scaled up before the
    // interface is drawn at full size.
    virtual void setSceneScale(float scale) { (void)scale; }
    // Builds the program of a shader kind (Shader::Kind as int), cut or not, for a light
    // count now, so that no frame in play waits for a shader to compile.
    virtual void prepare(int kind, bool slice, int lights, bool baked, LightFeatures features) {
        (void)kind;
        (void)slice;
        (void)lights;
        (void)baked;
        (void)features;
    }
};

}  // namespace eng
