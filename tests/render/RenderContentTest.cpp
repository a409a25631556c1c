/*
 * Loads render content from a scene and from JSON snippets, then checks the cameras, materials,
 * textures and meshes that come out of it. The fixture gives each test its own world with a
 * headless render system, while loader and type registration is done once for the whole process.
 * Snippets go through the fixture's builder, which returns the live object together with the load
 * errors, so good and bad input take the same path. The last test needs no world and checks the
 * geometry of the built-in meshes directly.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

using eng::GameObject;
using eng::MeshRenderer;

namespace {

// A function-local static is initialised on the first call only, so the lambda registers the
// loaders and types once, however many tests run SetUp. The cast to void keeps the otherwise
// unread flag from raising a warning.
void registerOnce() {
    static const bool done = [] {
        eng::Resources::registerDefaultLoaders();
        eng::registerRenderTypes();
        return true;
    }();
    (void)done;
}

struct RenderContent : ::testing::Test {
    eng::World world;
    void SetUp() override {
        registerOnce();
        world.addSystem<eng::NullRenderSystem>();
    }
    // Builds one object from JSON; the load's errors come back in `errors`.
    GameObject* build(const std::string& json, std::vector<std::string>& errors) {
        eng::LoadContext ctx("scenes/Test.json");
        // The hold stays alive until the function returns, so it covers both the build and the
        // deferred steps. It is declared after the context and is therefore released before the
        // context is destroyed.
        eng::World::ActivationHold hold(world);
        // Malformed JSON makes parse throw, so it never shows up in the error list. Only
        // well-formed JSON with bad content is reported there.
        GameObject* go = eng::SceneLoader::buildObject(nlohmann::json::parse(json), nullptr, ctx);
        ctx.runDeferred();
        // Copied after the deferred steps have run, so that errors they add are included, and
        // before the context goes out of scope.
        errors = ctx.errors();
        return go;
    }
};

}  // namespace

TEST_F(RenderContent, TheTestRoomLoadsWithItsCamerasLightsAndMaterials) {
    ASSERT_NE(world.requireSystem<eng::SceneManager>().loadNow("RenderTest"), nullptr);
    auto* main = eng::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().name, "MainCamera");
    auto* view = GameObject::find("ViewCamera")->getComponent<eng::Camera>();
    // Asserted rather than expected, because the next line dereferences the texture.
    ASSERT_TRUE(view->targetTexture);
    EXPECT_EQ(view->targetTexture->width(), 256);
    // The monitor shows exactly the texture the second camera draws into.
    auto* screen = GameObject::find("Monitor/Screen")->getComponent<MeshRenderer>();
    // Both sides are raw pointers, so this checks for one and the same texture object. A second
    // texture of equal size would fail.
    EXPECT_EQ(screen->materialFor(0)->getRenderTexture("_MainTex").get(),
              view->targetTexture.get());
    auto* orb = GameObject::find("Orb")->getComponent<MeshRenderer>();
    EXPECT_TRUE(orb->materialFor(0)->isKeywordEnabled("_EMISSION"));
    // The second component is green, so this asks for a strongly green glow.
    EXPECT_GT(orb->materialFor(0)->getColor("_EmissionColor").y, 0.9f);
    // Shared materials are shared; a base with changes is a material of its own.
    auto* left = GameObject::find("Room/WallLeft")->getComponent<MeshRenderer>();
    auto* back = GameObject::find("Room/WallBack")->getComponent<MeshRenderer>();
    EXPECT_EQ(left->sharedMaterial(), back->sharedMaterial());
    const auto wood = left->sharedMaterial()->getTexture("_MainTex");
    ASSERT_TRUE(wood);
    EXPECT_EQ(wood->width(), 256);
    auto* crate = GameObject::find("Crate")->getComponent<MeshRenderer>();
    EXPECT_EQ(crate->sharedMaterial()->getFloat("_WorldUV"), 0.0f);
    EXPECT_EQ(crate->sharedMaterial()->getTexture("_MainTex")->name(), "textures/wood");
    EXPECT_EQ(GameObject::find("SpotOnOrb")->getComponent<eng::Light>()->type,
              eng::Light::Type::Spot);
    EXPECT_TRUE(eng::RenderSettings::fog);
    EXPECT_EQ(eng::RenderSettings::fogStartDistance, 7.0f);

    // One headless frame draws both cameras, the view first.
    world.frame(1.0 / 60);
    auto* rs = eng::RenderSystem::current();
    const auto cams = rs->camerasRenderedThisFrame();
    // The size has to be asserted first, since the next two lines index the vector.
    ASSERT_EQ(cams.size(), 2u);
    // The order matters because the monitor samples the texture that this camera fills. Drawn
    // after the main camera, the screen would show the picture of an earlier frame.
    EXPECT_EQ(cams[0], view);
    EXPECT_EQ(cams[1], main);
    EXPECT_GT(rs->stats().drawCalls, 10);
    // The stamp equals the clock's current count, which shows that the orb was drawn in the frame
    // just run.
    EXPECT_EQ(orb->lastRenderedFrame(), world.clock().frameCount);
    // The settings are static and outlive this world, so the fog loaded with the scene has to be
    // reset for the tests that follow.
    eng::RenderSettings::reset();
}

// Builds a table from one box and two cylinders. The box names no submesh and lands in submesh 0
// with the red material, while both legs ask for submesh 1 and the blue one.
TEST_F(RenderContent, CombinedMeshesKeepOneSubmeshPerMaterial) {
    std::vector<std::string> errors;
    auto* go = build(R"({"name": "Table", "components": [{"type": "MeshRenderer",
        "materials": [{"color": [1, 0, 0]}, {"color": [0, 0, 1]}],
        "mesh": {"parts": [{"mesh": "box", "position": [0, 1, 0], "scale": [2, 0.1, 1]},
                           {"mesh": "cylinder", "position": [0.9, 0.5, 0], "scale": [0.1, 0.25, 0.1], "submesh": 1},
                           {"mesh": "cylinder", "position": [-0.9, 0.5, 0], "scale": [-0.1, 0.25, 0.1], "submesh": 1}]}}]})",
                     errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    auto* r = go->getComponent<MeshRenderer>();
    const eng::Mesh* m = r->mesh();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->submeshCount(), 2u);
    // A box has 6 faces of 2 triangles with 3 indices each, which makes 36.
    EXPECT_EQ(m->submeshes()[0].count, 36u);
    EXPECT_EQ(m->submeshes()[1].count, 2 * eng::Mesh::builtin("cylinder")->indices.size());
    // The box is 1 high and scaled by 0.1, so around y = 1 its top lies at 1 + 0.05 = 1.05.
    EXPECT_NEAR(m->bounds().max().y, 1.05f, 1e-4f);
    // The top is 2 wide and reaches x = -1. The leg at -0.9 with radius 0.05 ends at -0.95, so it
    // does not widen the bounds.
    EXPECT_NEAR(m->bounds().min().x, -1.0f, 1e-4f);

    // Described again (a second copy of a template): the same mesh, not a new one.
    auto* again = build(R"({"name": "Table2", "components": [{"type": "MeshRenderer",
        "materials": [{"color": [1, 0, 0]}, {"color": [0, 0, 1]}],
        "mesh": {"parts": [{"mesh": "box", "position": [0, 1, 0], "scale": [2, 0.1, 1]},
                           {"mesh": "cylinder", "position": [0.9, 0.5, 0], "scale": [0.1, 0.25, 0.1], "submesh": 1},
                           {"mesh": "cylinder", "position": [-0.9, 0.5, 0], "scale": [-0.1, 0.25, 0.1], "submesh": 1}]}}]})",
                        errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    // Compares pointers: an equal description has to give back the very mesh built before, even
    // for an object with another name.
    EXPECT_EQ(again->getComponent<MeshRenderer>()->mesh(), m);
    EXPECT_EQ(r->materialFor(1)->color(), eng::Color(0, 0, 1, 1));
    // The mirrored leg still faces outwards.
    const std::size_t legStart = m->submeshes()[1].first + m->submeshes()[1].count / 2;
    const auto& v = m->vertices;
    const auto& ix = m->indices;
    // Thirty indices are the first ten triangles of that leg.
    for (std::size_t i = legStart; i < legStart + 30; i += 3) {
        const eng::Vec3 c = glm::cross(v[ix[i + 1]].position - v[ix[i]].position,
                                       v[ix[i + 2]].position - v[ix[i]].position);
        // Scaling x by -0.1 mirrors the leg and reverses its winding. Unless the merge turns the
        // triangles back, the cross product would point along the normal and the dot product would
        // be positive.
        EXPECT_LT(glm::dot(c, v[ix[i]].normal), 0.0f);
    }
    // Once uploaded it may let go of its data: it is made again from its parts, the same.
    ASSERT_TRUE(m->canRelease());
    // These are copies, not references, because release empties the mesh's own vectors.
    const auto vertices = m->vertices;
    const auto indices = m->indices;
    m->release();
    EXPECT_TRUE(m->vertices.empty());
    // The triangle count still has to be right while the vertex data is gone.
    EXPECT_EQ(m->triangleCount(), indices.size() / 3);
    m->restore();
    // Asserted so that the loop below cannot index past the end of the restored vertices.
    ASSERT_EQ(m->vertices.size(), vertices.size());
    EXPECT_EQ(m->indices, indices);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        EXPECT_EQ(m->vertices[i].position, vertices[i].position) << i;
}

// Each case has one mistake in one component and lists a piece of the message it must produce.
TEST_F(RenderContent, BadRenderFieldsNameTheObjectAndField) {
    struct Case {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "cube"})", "field \"mesh\": unknown mesh \"cube\""},
        {R"({"type": "MeshRenderer", "material": {"shader": "Glow"}})",
         "field \"material.shader\": unknown shader"},
        {R"({"type": "MeshRenderer", "material": {"texture": "textures/nothing"}})",
         "no texture \"textures/nothing\""},
        {R"({"type": "MeshRenderer", "material": {"texture": "../etc/passwd"}})",
         "not a valid resource path"},
        {R"({"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}})",
         "field \"material.colour\": unknown material field"},
        {R"({"type": "MeshRenderer", "material": "RenderTest/none"})",
         "no material \"RenderTest/none\""},
        {R"({"type": "MeshRenderer", "mesh": {"parts": []}})", "at least one part"},
        {R"({"type": "Camera", "targetTexture": {"width": 0, "height": 10}})", "1..8192 pixels"},
        {R"({"type": "Camera", "clearFlags": "Sky"})", "clearFlags"},
        {R"({"type": "Light", "lightType": "Laser"})", "lightType"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        build(std::string(R"({"name": "Thing", "components": [)") + c.component + "]}", errors);
        // One mistake gives exactly one error, with no follow-up errors. The assert also guards
        // the reads of the first entry below.
        ASSERT_EQ(errors.size(), 1u) << c.component;
        // The path is the one the builder gives to its load context. Location and message are
        // searched for separately, so the wording between them is free to change.
        EXPECT_NE(errors[0].find("scenes/Test.json: object \"Thing\""), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

TEST(Meshes, BuiltinsHaveTheirSizesAndFaceOutwards) {
    struct Case {
        const char* name;
        eng::Vec3 size;
    } cases[] = {{"box", {1, 1, 1}},      {"plane", {10, 0, 10}}, {"quad", {1, 1, 0}},
                 {"cylinder", {1, 2, 1}}, {"sphere", {1, 1, 1}},  {"capsule", {1, 2, 1}}};
    for (const auto& c : cases) {
        auto m = eng::Mesh::builtin(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        // Asking twice for a name returns the same pointer, so changing a built-in mesh would
        // affect everyone who uses it.
        EXPECT_EQ(m, eng::Mesh::builtin(c.name));  // shared
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m->bounds().size()[k], c.size[k], 1e-4f) << c.name;
        // The renderer's winding: cross(b - a, c - a) points inside, the normal outside.
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const auto& a = m->vertices[m->indices[i]];
            const auto& b = m->vertices[m->indices[i + 1]];
            const auto& d = m->vertices[m->indices[i + 2]];
            const eng::Vec3 cr = glm::cross(b.position - a.position, d.position - a.position);
            // A triangle facing -Z with two unit legs at a right angle has the cross product (0,
            // 0, 1) and normals adding up to (0, 0, -3), so the dot product is -3.
            ASSERT_LT(glm::dot(cr, a.normal + b.normal + d.normal), 0.0f)
                << c.name << " triangle " << i / 3;
            // In a flat mesh the offset from the centre lies in the surface and is perpendicular
            // to the normal, so this check would tell nothing. In the solid shapes no normal may
            // point back towards the centre, with a little room for rounding.
            if (std::string(c.name) != "plane" && std::string(c.name) != "quad") {
                ASSERT_GE(glm::dot(a.normal, a.position - m->bounds().center), -1e-4f) << c.name;
            }
        }
    }
    EXPECT_EQ(eng::Mesh::builtin("cube"), nullptr);
    EXPECT_NEAR(eng::Mesh::builtin("quad")->vertices[0].normal.z, -1.0f, 1e-6f);  // faces -Z
}
