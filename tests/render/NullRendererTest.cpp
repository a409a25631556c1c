/*
 * Builds small engine worlds and checks what rendering decides rather than how it looks: which
 * cameras run and in what order, what each pass draws and which lights it uses. A test sets up its
 * scene, runs a frame, then reads the render system's lists and counters or the passes recorded by
 * the RenderWorld fixture. Recorded passes pile up over frames, so a second frame is read at the
 * next index. The later tests mostly leave frames aside and call materials, settings and textures
 * directly. The interface list and the render settings are static state, so they outlive the world
 * of a single test.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/CameraCallbacks.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

using eng::Camera;
using eng::Vec3;
using test::RenderWorld;

namespace {
// Keeps the list order, and makes a failed comparison print readable names instead of pointers.
std::vector<std::string> names(const std::vector<Camera*>& cams) {
    std::vector<std::string> out;
    for (auto* c : cams) out.push_back(c->gameObject().name);
    return out;
}

// Renders another camera from the pre-cull of its own, as portals do.
class RendersOther : public eng::Component, public eng::CameraCallbacks {
  public:
    eng::Ref<Camera> other;
    // Read again at each pre-cull, so a test can change it between frames.
    int times = 1;
    void onPreCull(Camera&) override {
        for (int i = 0; i < times; ++i)
            if (other) other->render();
    }
};
}  // namespace

TEST(NullRenderer, CamerasRenderByDepthAndDisabledOnesOnlyWhenAsked) {
    eng::World w;
    auto& rs = w.addSystem<eng::NullRenderSystem>();
    auto cam = [&](const char* n, float depth) {
        auto* c = w.createGameObject(n)->addComponent<Camera>();
        c->depth = depth;
        return c;
    };
    // The depths are created as 2, -1, 0, so creation order cannot pass for the sorted order.
    cam("late", 2);
    cam("early", -1);
    cam("main", 0);
    // Depth -5 would put this camera first, so only the disabled flag can keep it out of the list.
    Camera* off = cam("off", -5);
    off->setEnabled(false);
    w.frame(1.0 / 60);
    EXPECT_EQ(names(rs.camerasRenderedThisFrame()),
              (std::vector<std::string>{"early", "main", "late"}));
    // Zero stands for a camera that has not rendered yet.
    EXPECT_EQ(off->lastRenderedFrame(), 0u);
    EXPECT_EQ(rs.stats().cameraRenders, 3);

    // An explicit render counts in the frame it happens in, whatever the flag says.
    off->render();
    off->render();
    EXPECT_EQ(off->lastRenderedFrame(), w.clock().frameCount);
    EXPECT_EQ(off->rendersInFrame(w.clock().frameCount), 2);
    // Explicit renders are appended as they happen and not sorted in: depth -5 ends up behind
    // depth 2.
    EXPECT_EQ(rs.camerasRenderedThisFrame().back(), off);
    w.frame(1.0 / 60);
    // The list starts over with each frame. If it were kept, it would hold 8 here: 3, the 2
    // explicit renders and 3 more.
    EXPECT_EQ(rs.camerasRenderedThisFrame().size(), 3u);
    EXPECT_EQ(off->rendersInFrame(w.clock().frameCount), 0);
}

TEST(NullRenderer, MainCameraIsTheEnabledOneTaggedMainCamera) {
    eng::World w;
    w.addSystem<eng::NullRenderSystem>();
    auto* a = w.createGameObject("a")->addComponent<Camera>();
    auto* b = w.createGameObject("b")->addComponent<Camera>();
    // Two enabled cameras without the tag give null; there is no fallback to just any camera.
    EXPECT_EQ(Camera::main(), nullptr);
    b->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), b);
    b->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->gameObject().tag = "MainCamera";
    // b still carries the tag, so the lookup has to pass over a disabled holder and go on to a.
    EXPECT_EQ(Camera::main(), a);
    // Switching off the object counts like switching off the camera, although the component's own
    // flag is untouched.
    a->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(NullRenderer, PreCullMayRenderOtherCamerasFirst) {
    RenderWorld rw;
    Camera* main = rw.camera("main");
    Camera* portal = rw.camera("portalCam");
    // Disabled, so that it renders only through the hook and not a fourth time by itself.
    portal->setEnabled(false);
    portal->targetTexture = std::make_shared<eng::RenderTexture>(204, 115);
    auto* hook = main->gameObject().addComponent<RendersOther>();
    hook->other = portal;
    hook->times = 3;  // nested views of one portal
    rw.frame();
    // Each nested render is complete before main is listed, so a texture filled in the pre-cull is
    // ready when main draws.
    EXPECT_EQ(names(rw.rs->camerasRenderedThisFrame()),
              (std::vector<std::string>{"portalCam", "portalCam", "portalCam", "main"}));
    ASSERT_EQ(rw.passes.size(), 4u);
    EXPECT_EQ(rw.passes[0].pass.target, portal->targetTexture.get());
    // With a target texture the viewport takes the texture's size, not the screen's.
    EXPECT_EQ(rw.passes[0].pass.viewport, eng::Vec4(0, 0, 204, 115));
    EXPECT_EQ(rw.passes[3].pass.target, nullptr);

    // A camera that renders itself from its own pre-cull is stopped, not looped forever.
    hook->other = main;
    // One call per level makes a single chain of nested renders. With 3 each level would branch,
    // and 16 levels could mean 3^16, about 43 million, calls.
    hook->times = 1;
    // Has to exist before the frame runs, or the message would be logged uncaught.
    eng::log::Capture log;
    rw.frame();
    EXPECT_EQ(log.count("went 16 deep"), 1u);
}

TEST(NullRenderer, OnlyWhatTheCameraSeesIsDrawn) {
    RenderWorld rw;
    Camera* cam = rw.camera("cam");
    auto* ahead = rw.box("ahead", {0, 0, 5});
    auto* behind = rw.box("behind", {0, 0, -5});
    auto* otherLayer = rw.box("otherLayer", {1, 0, 5});
    otherLayer->gameObject().layer = 8;
    auto* shadowsOnly = rw.box("shadowsOnly", {-1, 0, 5});
    shadowsOnly->shadowCastingMode = eng::MeshRenderer::ShadowCasting::ShadowsOnly;
    auto* disabled = rw.box("disabled", {0, 1, 5});
    disabled->setEnabled(false);
    auto* inactive = rw.box("inactive", {0, -1, 5});
    inactive->gameObject().setActive(false);
    // Every layer but 8. Each box other than "ahead" thus has one reason of its own to stay out:
    // position, layer, shadow mode, component flag or object flag.
    cam->cullingMask = ~eng::Layers::bit(8);
    rw.frame();
    EXPECT_EQ(rw.drawnNames(0), (std::vector<std::string>{"ahead"}));
    EXPECT_EQ(ahead->lastRenderedFrame(), rw.world.clock().frameCount);
    EXPECT_EQ(behind->lastRenderedFrame(), 0u);
    EXPECT_EQ(rw.rs->stats().drawCalls, 1);
    // A box has 6 faces of 2 triangles each.
    EXPECT_EQ(rw.rs->stats().triangles, 12u);

    // Turning the camera round brings the other box into view; normal shadow mode back in.
    cam->transform().setRotation(eng::math::euler(0, 180, 0));
    // These two boxes may be drawn again from here on, but they stand at z 5, behind the turned
    // camera, so the next frame still shows only "behind".
    shadowsOnly->shadowCastingMode = eng::MeshRenderer::ShadowCasting::On;
    cam->cullingMask = eng::Layers::everything();
    rw.frame();
    EXPECT_EQ(rw.drawnNames(1), (std::vector<std::string>{"behind"}));
    cam->transform().setRotation(eng::math::euler(0, 0, 0));
    rw.frame();
    // "ahead", "otherLayer" and "shadowsOnly"; the disabled and the inactive box still stay out.
    EXPECT_EQ(rw.drawnNames(2).size(), 3u);
}

TEST(NullRenderer, OpaqueFrontToBackThenTransparentBackToFront) {
    RenderWorld rw;
    rw.camera("cam");
    // The last argument makes the box transparent. Creation order is mixed on purpose, so it
    // matches neither sort.
    rw.box("glassFar", {0, 0, 20}, true);
    rw.box("wallFar", {0, 0, 15});
    rw.box("glassNear", {0, 0, 3}, true);
    rw.box("wallNear", {0, 0, 4});
    rw.box("wallMid", {0, 0, 8});
    rw.frame();
    // Near walls first let the depth test reject hidden pixels early. Glass blends with what is
    // already there, so it needs the walls and the farther glass drawn before it: glassNear at 3
    // comes last although it is closest.
    EXPECT_EQ(rw.drawnNames(0), (std::vector<std::string>{"wallNear", "wallMid", "wallFar",
                                                          "glassFar", "glassNear"}));
}

TEST(NullRenderer, EachObjectTakesTheLightsThatReachItMost) {
    RenderWorld rw;
    rw.camera("cam");
    rw.box("box", {0, 0, 5});
    // Equal lights at z 6 to 15, so 1 to 10 units from the box.
    for (int i = 0; i < 10; ++i)  // nearer is stronger
        rw.light(eng::Light::Type::Point, {0, 0.0f, 5.0f + 1.0f + static_cast<float>(i)}, 1, 30);
    // It is 35 units from the box with a range of 3, so brightness alone must not win it a place.
    rw.light(eng::Light::Type::Point, {0, 0, 40}, 5, 3);  // bright but out of reach
    rw.light(eng::Light::Type::Directional, {0, 0, 0}, 0.5f);
    // Added after the weaker one, so taking the first directional light found would give 0.5
    // instead of 0.9.
    auto* sun = rw.light(eng::Light::Type::Directional, {0, 0, 0}, 0.9f);
    // A quarter turn about x points the light straight down, which the direction check below reads
    // as y = -1.
    sun->transform().setRotation(eng::math::euler(90, 0, 0));
    auto* off = rw.light(eng::Light::Type::Point, {0, 0, 5}, 10, 30);
    off->setEnabled(false);
    rw.frame();
    const auto& p = rw.passes.at(0);
    ASSERT_EQ(p.items.size(), 1u);
    const auto& item = p.items[0];
    ASSERT_EQ(item.lightCount, eng::DrawItem::kMaxLights);
    // The item holds indices into the pass's light list, not lights. The bound of 14.5 shuts out
    // the weakest light in reach, at z 15, and the one at z 40.
    for (int k = 0; k < item.lightCount; ++k)
        EXPECT_LT(p.pass.lights[item.lights[static_cast<std::size_t>(k)]].position.z, 14.5f);
    ASSERT_TRUE(p.pass.hasDirectional);
    EXPECT_NEAR(p.pass.directional.color.x, 0.9f, 1e-5f);
    EXPECT_NEAR(p.pass.directional.direction.y, -1.0f, 1e-5f);
}

TEST(NullRenderer, AMaterialShowingTheTargetSeesAPreviousPicture) {
    RenderWorld rw;
    Camera* cam = rw.camera("cam");
    cam->targetTexture = std::make_shared<eng::RenderTexture>(64, 64);
    auto* monitor = rw.box("monitor", {0, 0, 5});
    rw.frame();
    EXPECT_FALSE(rw.passes.at(0).pass.snapshotTarget);
    // The box now samples the texture its own camera draws into. Graphics APIs leave reading and
    // writing one texture in the same draw undefined, so the pass must ask for a copy of the
    // target.
    monitor->material().setTexture("_MainTex",
                                   std::shared_ptr<const eng::RenderTexture>(cam->targetTexture));
    rw.frame();
    EXPECT_TRUE(rw.passes.at(1).pass.snapshotTarget);
}

TEST(NullRenderer, InterfaceListIsDrawnOnTopAndCleared) {
    RenderWorld rw;
    rw.camera("cam");
    // Filled before the frame, since the frame both draws the list and empties it; callers add
    // their shapes again for each frame.
    eng::UiDrawList::frame().addRect(nullptr, {0, 0}, {10, 10}, {0, 0}, {1, 1}, {1, 1, 1, 1});
    rw.frame();
    EXPECT_TRUE(eng::UiDrawList::frame().vertices().empty());
    EXPECT_EQ(static_cast<test::RecordingDevice&>(rw.rs->device()).uiDraws, 1);
}

TEST(NullRenderer, OwnMaterialCopiesLeaveTheSharedOneAlone) {
    RenderWorld rw;
    auto* a = rw.box("a", {0, 0, 5});
    auto* b = rw.box("b", {0, 0, 6});
    auto shared = std::make_shared<eng::Material>();
    shared->setColor({0.5f, 0.5f, 0.5f, 1});
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    // The first material() call gives a its own copy, and later calls return that same copy. b
    // goes on pointing at the shared material.
    a->material().setColor("_Color", {1, 0, 0, 1});
    a->material().enableKeyword("_EMISSION");
    EXPECT_EQ(shared->color(), eng::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(shared->isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(b->materialFor(0), shared.get());
    EXPECT_EQ(&a->material(), a->materialFor(0));  // the copy is made once
    // Swapping the shader at run time and back, as outlines do.
    const auto before = a->material().shader;
    a->material().shader = eng::Shader::find("Outline");
    // materialFor(0) returns the copy that was just changed, so a shader swap takes effect without
    // setting the material again.
    EXPECT_EQ(a->materialFor(0)->shader->kind(), eng::Shader::Kind::Outline);
    a->material().shader = before;
    EXPECT_EQ(a->materialFor(0)->shader->name(), "Lit");
    // Unset values read as the shader defaults.
    EXPECT_EQ(shared->getColor("_EmissionColor"), eng::Color(0, 0, 0, 0));
    // Scale 1, 1 and offset 0, 0 leave texture coordinates as they are.
    EXPECT_EQ(shared->getVector("_MainTex_ST"), eng::Vec4(1, 1, 0, 0));
    EXPECT_EQ(eng::Material().getColor("_Color"), eng::Color(1, 1, 1, 1));
    shared->setInt("displayMask", 1);
    EXPECT_EQ(shared->getInt("displayMask"), 1);
}

TEST(NullRenderer, SceneSettingsGiveAmbientAndFog) {
    eng::LoadContext ctx("scenes/Test.json");
    eng::RenderSettings::apply(
        nlohmann::json::parse(
            R"({"ambient": [0.1, 0.2, 0.3], "fog": {"color": [0.5, 0.4, 0.3], "start": 2, "end": 9}})"),
        ctx);
    EXPECT_TRUE(ctx.ok());
    // Three numbers are enough for a colour; alpha is filled in as 1.
    EXPECT_EQ(eng::RenderSettings::ambientLight, eng::Color(0.1f, 0.2f, 0.3f, 1));
    // Nothing in the JSON says "on": giving a fog block is what enables it.
    EXPECT_TRUE(eng::RenderSettings::fog);
    EXPECT_EQ(eng::RenderSettings::fogEndDistance, 9.0f);

    // A bad block names the field, and what is good of it still applies.
    struct Case {
        const char* json;
        // Only a part of the expected error text, looked up with find.
        const char* message;
    } bad[] = {{R"({"fog": {"start": 5, "end": 2}})", "field \"settings.fog\": the fog must end"},
               {R"({"fog": {"colour": [1, 1, 1]}})", "field \"settings.fog.colour\": unknown"},
               {R"({"fog": 3})", "expected false"},
               {R"({"ambient": "dark"})", "field \"settings.ambient\""}};
    for (const auto& c : bad) {
        // A fresh context per case, so that errors()[0] belongs to this case and not to an earlier
        // one.
        eng::LoadContext e("scenes/Bad.json");
        eng::RenderSettings::apply(nlohmann::json::parse(c.json), e);
        ASSERT_FALSE(e.ok()) << c.json;
        EXPECT_NE(e.errors()[0].find("scenes/Bad.json"), std::string::npos) << e.errors()[0];
        EXPECT_NE(e.errors()[0].find(c.message), std::string::npos) << e.errors()[0];
    }
    // The settings are static, so without this the values above would leak into later tests.
    eng::RenderSettings::reset();
    EXPECT_FALSE(eng::RenderSettings::fog);
}

TEST(NullRenderer, TexturesStayOnTheCpuWithoutAContext) {
    // Two RGBA pixels, red then green.
    const std::uint8_t px[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    auto t = eng::Texture::fromPixels(2, 1, px, "t");
    // (Other tests of this program may have opened a context.)
    const bool noContext = eng::GlContext::generation() == 0;
    if (noContext) {
        EXPECT_EQ(t->glHandle(), 0u);
    }
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    t->update(1, 0, 1, 1, blue);
    // Index 6 is pixel 1, channel 2 (1 * 4 + 2): the blue of the second pixel, which was 0 before
    // the update.
    EXPECT_EQ(t->pixels()[6], 255);
    t->update(5, 5, 1, 1, blue);  // outside: ignored
    std::string err;
    const std::uint8_t junk[16] = {1, 2, 3};
    // Data that cannot be decoded gives null and a reason in err, not an exception.
    EXPECT_EQ(eng::Texture::fromEncoded(junk, sizeof junk, "junk", err), nullptr);
    EXPECT_FALSE(err.empty());
    // Sizes are clamped to 1 and 8192 at the two ends, and constructing the object does not yet
    // create anything on the GPU.
    eng::RenderTexture rt(0, 99999);
    EXPECT_EQ(rt.width(), 1);
    EXPECT_EQ(rt.height(), 8192);
    EXPECT_FALSE(rt.isCreated());
    if (noContext) {
        EXPECT_EQ(rt.glFramebuffer(), 0u);
    }
}
