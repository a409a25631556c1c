#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ProgramCache.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"

namespace eng {

// Draws prepared passes with OpenGL 3.3 core or OpenGL ES 3.0 (the context's kind decides
// the shader header). Needs the context current while it lives.
class GlRenderDevice final : public RenderDevice {
  public:
    // With a folder, linked programs are kept there and loaded on the next start.
    explicit GlRenderDevice(const std::string& programCacheDir = "");
    ~GlRenderDevice() override;

    bool isNull() const override { return false; }
    std::string description() const override { return description_; }
    std::string programReport() const override;
    // False when a shader did not build; the error was logged.
    bool ok() const { return ok_; }
    const ProgramCache& programCache() const { return *cache_; }

    void beginFrame(int screenWidth, int screenHeight) override;
    void drawPass(const RenderPass& pass, const std::vector<DrawItem>& items) override;
    void drawUi(const UiDrawList& list, int screenWidth, int screenHeight) override;
    void endFrame() override;
    void prepare(int kind, bool slice, int lights, bool baked, LightFeatures features) override;
    void setSceneScale(float scale) override { scale_ = scale; }

  private:
    struct MaterialUniform {
        std::string name;
        int location = -1;
        unsigned type = 0;
        int unit = -1;  // samplers
    };
    struct Program {
        unsigned id = 0;
        int model = -1, viewProj = -1, normalMatrix = -1, cameraPos = -1, ambient = -1;
        int fog = -1, fogColor = -1, fogRange = -1, viewport = -1;
        int lightPos = -1, lightColor = -1, lightSpot = -1;
        int dirDir = -1, dirColor = -1;
        int lightBaked = -1, dirBaked = -1;
        std::vector<MaterialUniform> uniforms;
        unsigned passSerial = 0;  // pass whose values it holds
        int lastLightCount = -1;
        DrawItem::LightSet lastLights{};
    };
    unsigned build(const std::string& vs, const std::string& fs, const std::string& label);
    void introspect(Program& p);
    void setPassUniforms(Program& p, const RenderPass& pass);
    void setLights(Program& p, const RenderPass& pass, const DrawItem& item);
    void setMaterial(Program& p, const Material& m, const RenderPass& pass);
    void snapshot(const RenderPass& pass);

    std::unique_ptr<ProgramCache> cache_;
    double programMs_ = 0;  // spent making programs
    bool ok_ = true;
    bool gles_ = false;
    std::string description_;
    // The program for a material and a draw's light count, built on first use.
    struct ProgramKey {
        Shader::Kind kind;
        bool slice;              // cut by a slice
        int lights;              // point and spot lights of lit kinds, 0 for the others
        bool baked;              // static geometry with baked light per vertex
        LightFeatures features;  // of lit kinds; none for the others
        auto operator<=>(const ProgramKey&) const = default;
    };
    static ProgramKey litKey(Shader::Kind kind, bool slice, int lights, LightFeatures features);
    Program& programFor(const Material& m, const RenderPass& pass, const DrawItem& item);
    Program& program(const ProgramKey& key);
    std::map<ProgramKey, Program> programs_;
    unsigned white_ = 0;
    unsigned uiProgram_ = 0, uiVao_ = 0, uiVbo_ = 0;
    std::shared_ptr<const Texture> fullyLit_;  // the light map of meshes with none of their own
    int uiScreen_ = -1;
    unsigned snapTex_ = 0, snapFbo_ = 0;
    int snapW_ = 0, snapH_ = 0;
    // The scaled 3D view: drawn here, then stretched onto the screen under the interface.
    void presentScene();
    float scale_ = 1;
    bool scaled_ = false, presented_ = true;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneW_ = 0, sceneH_ = 0, screenW_ = 0, screenH_ = 0;
    unsigned passSerial_ = 0;
    bool errorReported_ = false;
};

}  // namespace eng
