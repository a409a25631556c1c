// A portal screen seen only through another portal, on the GPU (Mesa's software renderer in a
// private Xvfb): its pixels in the player's picture show its own far room, mapped for the pass
// that draws it.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "engine/app/Modules.h"
#include "engine/content/LoadContext.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/WindowFrontend.h"
#include "game/GameTypes.h"
#include "game/portals/Portal.h"
#include "support/GpuWindow.h"
#include "support/Recorder.h"

namespace {

using Gpu = test::GpuWindow;

// The player looks down +z at the near end of pair A (6 by 4, 5 ahead); its far end, 100 to the
// east, looks at the near end of pair B (4 by 3, 12 ahead of it) before a blue wall. B's far end,
// another 100 east, looks at a wall red west of its middle and green east of it. Everything is
// unlit, so a pixel is exactly the colour it shows.
const char* kRooms = R"([
  {"id": "player", "name": "player", "tag": "MainCamera",
   "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05,
                   "backgroundColor": [0, 0, 0]}, {"type": "MainCamera"}]},
  {"id": "aNear", "name": "aNear", "position": [0, 0, 5],
   "components": [{"type": "Portal", "screen": "#aNearScreen", "linkedPortal": "#aFar",
                   "playerCam": "#player"}],
   "children": [
     {"id": "aNearScreen", "name": "screen", "scale": [6, 4, 0.04],
      "components": [{"type": "MeshRenderer", "mesh": "box",
                      "material": {"shader": "PortalScreen", "color": [0.1, 0.1, 0.1]}}]},
     {"name": "camera", "components": [{"type": "Camera", "nearClipPlane": 0.05}]}]},
  {"id": "aFar", "name": "aFar", "position": [100, 0, 5],
   "components": [{"type": "Portal", "screen": "#aFarScreen", "linkedPortal": "#aNear",
                   "playerCam": "#player"}],
   "children": [
     {"id": "aFarScreen", "name": "screen", "scale": [6, 4, 0.04],
      "components": [{"type": "MeshRenderer", "mesh": "box",
                      "material": {"shader": "PortalScreen", "color": [0.1, 0.1, 0.1]}}]},
     {"name": "camera", "components": [{"type": "Camera", "nearClipPlane": 0.05,
                                         "backgroundColor": [1, 1, 1]}]}]},
  {"id": "bNear", "name": "bNear", "position": [100, 0, 12],
   "components": [{"type": "Portal", "screen": "#bNearScreen", "linkedPortal": "#bFar",
                   "playerCam": "#player"}],
   "children": [
     {"id": "bNearScreen", "name": "screen", "scale": [4, 3, 0.04],
      "components": [{"type": "MeshRenderer", "mesh": "box",
                      "material": {"shader": "PortalScreen", "color": [0.1, 0.1, 0.1]}}]},
     {"name": "camera", "components": [{"type": "Camera", "nearClipPlane": 0.05}]}]},
  {"id": "bFar", "name": "bFar", "position": [200, 0, 12],
   "components": [{"type": "Portal", "screen": "#bFarScreen", "linkedPortal": "#bNear",
                   "playerCam": "#player"}],
   "children": [
     {"id": "bFarScreen", "name": "screen", "scale": [4, 3, 0.04],
      "components": [{"type": "MeshRenderer", "mesh": "box",
                      "material": {"shader": "PortalScreen", "color": [0.1, 0.1, 0.1]}}]},
     {"name": "camera", "components": [{"type": "Camera", "nearClipPlane": 0.05,
                                         "backgroundColor": [1, 1, 1]}]}]},
  {"name": "blueWall", "position": [100, 0, 40], "scale": [80, 80, 0.1],
   "components": [{"type": "MeshRenderer", "mesh": "box",
                   "material": {"shader": "Unlit", "color": [0, 0, 1]}}]},
  {"name": "redWall", "position": [180, 0, 30], "scale": [40, 40, 0.1],
   "components": [{"type": "MeshRenderer", "mesh": "box",
                   "material": {"shader": "Unlit", "color": [1, 0, 0]}}]},
  {"name": "greenWall", "position": [220, 0, 30], "scale": [40, 40, 0.1],
   "components": [{"type": "MeshRenderer", "mesh": "box",
                   "material": {"shader": "Unlit", "color": [0, 1, 0]}}]}
])";

using Rgb = std::array<int, 3>;
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

class NestedPortalView : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        eng::registerEngineTypes();
        gh::registerGameTypes();
    }
    void SetUp() override {
        Gpu& g = Gpu::get();
        ASSERT_TRUE(g.window) << g.error;
        eng::RenderSettings::reset();
        world = std::make_unique<eng::World>();
        world->addSystem<eng::RenderSystem>(std::make_unique<eng::GlRenderDevice>());
        eng::LoadContext ctx("test");
        eng::World::HeldBatch batch;
        world->pushHold(&batch);
        eng::SceneLoader::build(eng::Json::parse(kRooms), nullptr, ctx);
        ctx.runDeferred();
        world->popHold();
        ASSERT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        batch.release();
        // The player's picture: 320 by 180, so a view texture's texel is 5 of its pixels.
        player = eng::GameObject::find("player")->getComponent<eng::Camera>();
        picture = std::make_shared<eng::RenderTexture>(320, 180);
        player->targetTexture = picture;
        for (const char* n : {"aNear", "aFar", "bNear", "bFar"}) portal(n)->setActiveState(true);
    }
    void TearDown() override {
        world.reset();
        eng::RenderSettings::reset();
    }
    static gh::Portal* portal(const char* name) {
        return eng::GameObject::find(name)->getComponent<gh::Portal>();
    }
    void frame() { test::runFrames(*world, 1); }
    Rgb pixel(int x, int y) const {
        std::uint8_t px[4] = {0, 0, 0, 0};
        glBindFramebuffer(GL_FRAMEBUFFER, picture->glFramebuffer());
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return {px[0], px[1], px[2]};
    }
    int rendersOf(const char* name) const {
        return portal(name)->portalCam->rendersInFrame(world->clock().frameCount);
    }

    std::unique_ptr<eng::World> world;
    eng::Camera* player = nullptr;
    std::shared_ptr<eng::RenderTexture> picture;
};

// Where B's near screen lies in A's view: 12 ahead of A's camera, 4 wide, so 26 pixels either
// side of the middle of the picture (the picture is 16:9 under a 60-degree view).
TEST_F(NestedPortalView, AScreenSeenOnlyThroughAPortalShowsItsOwnFarRoom) {
    frame();
    EXPECT_EQ(rendersOf("aFar"), 1) << "the player sees A";
    EXPECT_EQ(rendersOf("bFar"), 1) << "B only for A's view";
    EXPECT_EQ(rendersOf("aNear") + rendersOf("bNear"), 0) << "their screens are seen nowhere";
    struct Point {
        int x, y;
        Rgb colour;
        const char* what;
    } points[] = {
        {146, 90, kRed, "B's screen left of the middle: the far room's red half"},
        {174, 90, kGreen, "right of the middle: its green half"},
        {150, 105, kRed, "near B's lower edge, inside it"},
        {110, 90, kBlue, "A's view round B's screen: the wall behind it"},
        {10, 90, kBlack, "round A's screen: the player's own background"},
    };
    for (const Point& p : points) EXPECT_EQ(pixel(p.x, p.y), p.colour) << p.what;

    // B's screen moved behind A's far end: A's view no longer holds it, so nothing draws its
    // view, and A's view shows the wall where it stood.
    eng::GameObject::find("bNear")->transform().setPosition({100, 0, -12});
    frame();
    EXPECT_EQ(rendersOf("aFar"), 1);
    EXPECT_EQ(rendersOf("bFar"), 0) << "no view for a screen no pass sees";
    EXPECT_EQ(pixel(146, 90), kBlue);
}

}  // namespace
