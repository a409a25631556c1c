// The shaders' promises checked on the GPU (Mesa's software renderer in a private Xvfb):
// the traveller cut, the portal screen, face winding, oblique near planes.

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <memory>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowFrontend.h"
#include "support/GpuWindow.h"

using eng::Color;
using eng::Vec3;
namespace m = eng::math;

namespace {

using Gpu = test::GpuWindow;

struct GpuRender : ::testing::Test {
    std::unique_ptr<eng::World> world;
    eng::Camera* cam = nullptr;
    std::shared_ptr<eng::RenderTexture> target;

    void SetUp() override {
        Gpu& g = Gpu::get();
        ASSERT_TRUE(g.window) << g.error;
        eng::RenderSettings::reset();
        eng::RenderSettings::ambientLight = {1, 1, 1, 1};
        world = std::make_unique<eng::World>();
        world->addSystem<eng::RenderSystem>(std::make_unique<eng::GlRenderDevice>());
        target = std::make_shared<eng::RenderTexture>(64, 64);
        cam = world->createGameObject("cam")->addComponent<eng::Camera>();
        cam->targetTexture = target;
        cam->backgroundColor = {0, 0, 1, 1};
        cam->setEnabled(false);  // rendered on demand
    }
    void TearDown() override {
        world.reset();
        eng::RenderSettings::reset();
    }
    // An unlit quad of a colour, `size` wide, facing the camera at distance `z`.
    eng::MeshRenderer* quad(Vec3 pos, float size, Color c, const char* shader = "Unlit") {
        auto* go = world->createGameObject("quad");
        go->transform().setPosition(pos);
        go->transform().setLocalScale(Vec3(size));
        auto* r = go->addComponent<eng::MeshRenderer>();
        r->setMesh(eng::Mesh::builtin("quad"));
        r->material().shader = eng::Shader::find(shader);
        r->material().setColor(c);
        return r;
    }
    std::array<int, 3> pixel(const eng::RenderTexture& rt, int x, int y) {
        std::uint8_t px[4] = {0, 0, 0, 0};
        glBindFramebuffer(GL_FRAMEBUFFER, rt.glFramebuffer());
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return {px[0], px[1], px[2]};
    }
    std::array<int, 3> pixel(int x, int y) { return pixel(*target, x, y); }
};

const std::array<int, 3> kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

}  // namespace

TEST_F(GpuRender, TheSliceCutDiscardsPastThePlaneOnly) {
    cam->transform().setPosition({0, 0, -5});
    auto* q = quad({0, 0, 0}, 20, {1, 1, 1, 1});
    auto& mat = q->material();
    struct Case {
        const char* what;
        Vec3 normal;
        float offset;
        std::array<int, 3> left, right;
    } cases[] = {
        {"no normal, no cut", {0, 0, 0}, 0, kWhite, kWhite},
        {"cut right of x = 0", {1, 0, 0}, 0, kWhite, kBlue},
        {"cut left of x = 0", {-1, 0, 0}, 0, kBlue, kWhite},
        {"offset -1000 hides all", {1, 0, 0}, -1000, kBlue, kBlue},
        {"offset +1000 shows all", {1, 0, 0}, 1000, kWhite, kWhite},
    };
    for (const auto& c : cases) {
        mat.setVector("sliceCentre", Vec3(0, 0, 0));
        mat.setVector("sliceNormal", c.normal);
        mat.setFloat("sliceOffsetDst", c.offset);
        cam->render();
        EXPECT_EQ(pixel(10, 32), c.left) << c.what;
        EXPECT_EQ(pixel(54, 32), c.right) << c.what;
    }
}

TEST_F(GpuRender, PortalScreenShowsTheViewAtItsOwnScreenPosition) {
    // A second camera paints the view texture: red on the left, blue beyond (its clear).
    auto view = std::make_shared<eng::RenderTexture>(64, 64);
    auto* viewCam = world->createGameObject("viewCam")->addComponent<eng::Camera>();
    viewCam->targetTexture = view;
    viewCam->backgroundColor = {0, 0, 1, 1};
    viewCam->cullingMask = eng::Layers::bit(9);
    viewCam->setEnabled(false);
    viewCam->transform().setPosition({0, 0, -5});
    auto* left = quad({-5.5f, 0, 0}, 10, {1, 0, 0, 1});
    left->gameObject().layer = 9;
    viewCam->render();
    ASSERT_EQ(pixel(*view, 10, 32), kRed);
    ASSERT_EQ(pixel(*view, 54, 32), kBlue);

    // The screen covers the middle of the picture; where it shows the texture, each of its
    // pixels has the texture's pixel of the same screen place.
    cam->cullingMask = eng::Layers::bit(0);
    cam->backgroundColor = {0, 0, 0, 1};
    cam->transform().setPosition({0, 0, -5});
    auto* screen = quad({0, 0, 0}, 3, {0, 1, 0, 1}, "PortalScreen");
    screen->material().setTexture("_MainTex", std::shared_ptr<const eng::RenderTexture>(view));
    screen->material().setInt("displayMask", 1);
    cam->render();
    EXPECT_EQ(pixel(20, 32), kRed);                          // left of centre: the view's red part
    EXPECT_EQ(pixel(40, 32), kBlue);                         // right of centre: the view's blue
    EXPECT_EQ(pixel(2, 32), (std::array<int, 3>{0, 0, 0}));  // outside the screen
    screen->material().setInt("displayMask", 0);
    cam->render();
    EXPECT_EQ(pixel(20, 32), (std::array<int, 3>{0, 255, 0}));  // the plain look
}

TEST_F(GpuRender, FrontFacesShowFromOutsideOnlyEvenWhenMirrored) {
    auto* go = world->createGameObject("box");
    auto* r = go->addComponent<eng::MeshRenderer>();
    r->setMesh(eng::Mesh::builtin("box"));
    r->material().shader = eng::Shader::find("Unlit");
    r->material().setColor({1, 0, 0, 1});
    cam->transform().setPosition({0, 0, -5});
    for (Vec3 scale : {Vec3(2, 2, 2), Vec3(-2, 2, 2)}) {
        go->transform().setLocalScale(scale);
        cam->render();
        EXPECT_EQ(pixel(32, 32), kRed) << "scale x " << scale.x;
    }
    // From inside, the box's faces turn away: nothing drawn.
    cam->transform().setPosition({0, 0, 0});
    cam->render();
    EXPECT_EQ(pixel(32, 32), kBlue);
    // Spheres and the rest wind alike.
    r->setMesh(eng::Mesh::builtin("sphere"));
    cam->transform().setPosition({0, 0, -5});
    cam->render();
    EXPECT_EQ(pixel(32, 32), kRed);
}

TEST_F(GpuRender, APortalScreenStillShowsToAViewerStandingInsideItsBox) {
    // Stepping through, the viewer stands inside the screen's box, which reaches away from
    // him past the near plane: its far face turns away from him and must still be drawn.
    auto* go = world->createGameObject("screen");
    go->transform().setLocalScale({2, 2, 2});
    auto* r = go->addComponent<eng::MeshRenderer>();
    r->setMesh(eng::Mesh::builtin("box"));
    r->material().shader = eng::Shader::find("PortalScreen");
    r->material().setColor({0, 1, 0, 1});
    r->material().setInt("displayMask", 0);
    cam->transform().setPosition({0, 0, -0.5f});
    cam->render();
    EXPECT_EQ(pixel(32, 32), (std::array<int, 3>{0, 255, 0}));
}

TEST_F(GpuRender, AnObliqueNearPlaneCutsWhatIsInFrontOfIt) {
    cam->transform().setPosition({0, 0, -5});
    quad({0, 0, -2}, 20, {1, 0, 0, 1});  // between the camera and the portal plane
    quad({0, 0, 3}, 20, {1, 1, 1, 1});   // beyond it
    cam->render();
    EXPECT_EQ(pixel(32, 32), kRed);
    // The plane z = 0, normal away from the camera, in camera space.
    const eng::Vec4 p = cam->viewMatrix() * eng::Vec4(0, 0, 0, 1);
    const Vec3 n = glm::normalize(Vec3(cam->viewMatrix() * eng::Vec4(0, 0, 1, 0)));
    cam->setProjectionMatrix(cam->calculateObliqueMatrix(eng::Vec4(n, -glm::dot(Vec3(p), n))));
    cam->render();
    EXPECT_EQ(pixel(32, 32), kWhite);
}

TEST_F(GpuRender, AMonitorFilmedByItsOwnCameraShowsTheLastPicture) {
    // The camera sees a screen that shows the camera's own texture: no feedback garbage,
    // just its previous picture. The screen's left edge shows that picture's left edge.
    cam->transform().setPosition({0, 0, -5});
    quad({-5.5f, 0, 0}, 10, {1, 0, 0, 1});
    auto* screen = quad({2.5f, 0, -0.01f}, 3, {1, 1, 1, 1});
    screen->material().setTexture("_MainTex", std::shared_ptr<const eng::RenderTexture>(target));
    cam->render();
    EXPECT_EQ(pixel(10, 32), kRed);
    EXPECT_EQ(pixel(44, 32), (std::array<int, 3>{0, 0, 0}));  // nothing was drawn before
    cam->render();
    EXPECT_EQ(pixel(44, 32), kRed);
    EXPECT_EQ(target->creations(), 1);
    target->setSize(32, 32);
    cam->render();
    EXPECT_EQ(target->creations(), 2);
    EXPECT_EQ(pixel(5, 16), kRed);
}

// Baked static light on the GPU: the shadow share darkens only the lights in the bake, and
// the occlusion only the ambient light.
TEST_F(GpuRender, BakedLightDarkensOnlyWhatTheBakeHolds) {
    cam->transform().setPosition({0, 0, -5});
    auto* q = quad({0, 0, 0}, 6, {1, 1, 1, 1}, "Lit");
    auto mesh = std::make_shared<eng::Mesh>();
    const auto& src = *eng::Mesh::builtin("quad");
    mesh->vertices = src.vertices;
    mesh->indices = src.indices;
    // The left edge keeps everything, the right edge holds neither light nor sky.
    const std::uint8_t map[] = {255, 255, 0, 0};
    mesh->lightMap = eng::Texture::fromRg(2, 1, map);
    for (const auto& v : mesh->vertices)
        mesh->lightUv.push_back(v.position.x < 0 ? eng::Vec2(0.25f, 0.5f) : eng::Vec2(0.75f, 0.5f));
    mesh->finish();
    q->setMesh(mesh);
    auto* lamp = world->createGameObject("lamp")->addComponent<eng::Light>();
    lamp->transform().setPosition({0, 0, -2});
    lamp->range = 30;
    eng::RenderSettings::ambientLight = {0, 0, 0, 1};

    lamp->inBake = true;
    cam->render();
    const int left = pixel(6, 32)[0], right = pixel(58, 32)[0];
    EXPECT_GT(left, 80);
    EXPECT_LT(right, left / 3);

    lamp->inBake = false;  // a live light: the bake leaves it alone
    cam->render();
    EXPECT_NEAR(pixel(58, 32)[0], pixel(6, 32)[0], 6);

    lamp->intensity = 0;  // the sky alone, under the occlusion
    eng::RenderSettings::ambientLight = {0.6f, 0.6f, 0.6f, 1};
    cam->render();
    EXPECT_GT(pixel(6, 32)[0], 120);
    EXPECT_LT(pixel(58, 32)[0], pixel(6, 32)[0] / 3);
}

// Lit meshes without a bake are drawn by the baked program too: they must read as fully lit.
TEST_F(GpuRender, AnUnbakedLitMeshDrawsAsOneWholeBakeLetsAllLightIn) {
    cam->transform().setPosition({0, 0, -5});
    quad({-1.5f, 0, 0}, 2.5f, {1, 1, 1, 1}, "Lit");  // no bake
    auto* full = quad({1.5f, 0, 0}, 2.5f, {1, 1, 1, 1}, "Lit");
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->vertices = eng::Mesh::builtin("quad")->vertices;
    mesh->indices = eng::Mesh::builtin("quad")->indices;
    const std::uint8_t allLight[2] = {255, 255};
    mesh->lightMap = eng::Texture::fromRg(1, 1, allLight);
    mesh->lightUv.assign(mesh->vertices.size(), eng::Vec2(0.5f));
    mesh->finish();
    full->setMesh(mesh);
    auto* lamp = world->createGameObject("lamp")->addComponent<eng::Light>();
    lamp->transform().setPosition({0, 0, -2});
    lamp->range = 30;
    lamp->inBake = true;
    eng::RenderSettings::ambientLight = {0.3f, 0.3f, 0.3f, 1};
    cam->render();
    const auto a = pixel(16, 32), b = pixel(48, 32);
    EXPECT_GT(a[0], 100);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 2) << k;
}

// A mesh that lets go of its data once uploaded draws on, and after a lost context (the GPU's
// copy gone with it) it is made again and uploaded anew.
TEST_F(GpuRender, AMeshThatLetGoOfItsDataIsMadeAgainAfterAContextLoss) {
    cam->transform().setPosition({0, 0, -5});
    auto* q = quad({0, 0, 0}, 20, {1, 0, 0, 1});
    auto mesh = std::make_shared<eng::Mesh>();
    int remade = 0;
    auto fill = [](eng::Mesh& m) {
        m.vertices = eng::Mesh::builtin("quad")->vertices;
        m.indices = eng::Mesh::builtin("quad")->indices;
    };
    fill(*mesh);
    mesh->finish();
    mesh->setRemake([&remade, fill](eng::Mesh& m) {
        ++remade;
        fill(m);
    });
    q->setMesh(mesh);
    cam->render();
    EXPECT_EQ(pixel(32, 32), kRed);
    EXPECT_TRUE(mesh->released());
    EXPECT_TRUE(mesh->vertices.empty());
    cam->render();
    EXPECT_EQ(pixel(32, 32), kRed);
    EXPECT_EQ(remade, 0) << "drawn from the GPU's copy";

    eng::GlContext::closed();
    eng::GlContext::opened(eng::GlContext::isGles());
    cam->render();
    EXPECT_EQ(pixel(32, 32), kRed);
    EXPECT_EQ(remade, 1);
    EXPECT_TRUE(mesh->released());
}

// A picture read from a file lets go of its pixels once uploaded; a new filter, a read or a lost
// context reads the file again.
TEST_F(GpuRender, ATextureLetGoOfIsReadAgainWhenNeeded) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("gh-gpu-texture-" + std::to_string(getpid()) + ".png");
    struct Remove {
        std::filesystem::path f;
        ~Remove() { std::filesystem::remove(f); }
    } remove{file};
    std::vector<std::uint8_t> red(4 * 4 * 4, 255);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i + 1] = red[i + 2] = 0;
    ASSERT_TRUE(stbi_write_png(file.c_str(), 4, 4, 4, red.data(), 16));
    std::string error;
    std::shared_ptr<eng::Texture> tex = eng::Texture::fromFile(file, "red", error);
    ASSERT_TRUE(tex) << error;
    cam->transform().setPosition({0, 0, -5});
    quad({0, 0, 0}, 20, {1, 1, 1, 1})->material().setMainTexture(tex);
    cam->render();
    EXPECT_EQ(pixel(32, 32), kRed);
    EXPECT_TRUE(tex->released());

    tex->filter = eng::Texture::Filter::Nearest;  // uploaded again, from the file
    cam->render();
    EXPECT_EQ(pixel(32, 32), kRed);
    EXPECT_TRUE(tex->released());
    eng::GlContext::closed();
    eng::GlContext::opened(eng::GlContext::isGles());
    cam->render();
    EXPECT_EQ(pixel(32, 32), kRed);
    ASSERT_EQ(tex->pixels().size(), red.size());
    EXPECT_EQ(tex->pixels()[0], 255);
    EXPECT_EQ(tex->pixels()[1], 0);
}

TEST(Window, ResizeUpdatesTheScreenAndFocusLossPauses) {
    Gpu& g = Gpu::get();
    ASSERT_TRUE(g.window) << g.error;
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 800, 450);
    for (int i = 0; i < 50 && eng::Screen::width() != 800; ++i) {
        SDL_Delay(10);
        g.window->pumpEvents();
    }
    EXPECT_EQ(eng::Screen::width(), 800);
    EXPECT_EQ(eng::Screen::height(), 450);
    SDL_SetWindowSize(w, 1024, 576);
    for (int i = 0; i < 50 && eng::Screen::width() != 1024; ++i) {
        SDL_Delay(10);
        g.window->pumpEvents();
    }
    EXPECT_EQ(eng::Screen::width(), 1024);

    auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(w);
        e.window.event = what;
        SDL_PushEvent(&e);
        return g.window->pumpEvents();
    };
    EXPECT_TRUE(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(g.window->paused());
    EXPECT_TRUE(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(g.window->paused());
    // Closing the window ends the run.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(g.window->pumpEvents());
}
