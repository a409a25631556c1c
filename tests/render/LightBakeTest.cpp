// The static light bake: a box on a floor shades the floor under and beside it and not far
// away, the bake is the same bytes every run, a bake made for other geometry is refused, and
// only lights nothing can move or switch are baked.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/StaticLightBake.h"
#include "support/TempDir.h"

using eng::StaticLightBake;
using eng::Vec3;

namespace {

struct BakeScene : ::testing::Test {
    eng::World world;
    std::vector<eng::GameObject*> roots;
    eng::GameObject* floor = nullptr;
    eng::GameObject* box = nullptr;
    eng::Light* lamp = nullptr;

    void SetUp() override {
        static const bool once = [] {
            eng::registerRenderTypes();
            return true;
        }();
        (void)once;
        world.setCreationScene(world.createScene("BakeFixture"));
        auto lit = std::make_shared<eng::Material>();
        floor = solid("floor", {0, -0.1f, 0}, {8, 0.2f, 8}, lit);
        box = solid("box", {0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, lit);
        // Low and to the side: the box throws its shadow towards +x.
        lamp = light("lamp", {-2, 2, 0});
    }
    eng::GameObject* solid(const std::string& name, Vec3 pos, Vec3 scale,
                           std::shared_ptr<eng::Material> m) {
        auto* go = world.createGameObject(name);
        go->isStatic = true;
        go->transform().setPosition(pos);
        go->transform().setLocalScale(scale);
        auto* r = go->addComponent<eng::MeshRenderer>();
        r->setMesh(eng::Mesh::builtin("box"));
        r->setSharedMaterial(std::move(m));
        roots.push_back(go);
        return go;
    }
    eng::Light* light(const std::string& name, Vec3 pos, eng::GameObject* parent = nullptr) {
        auto* go = world.createGameObject(name);
        if (parent) go->transform().setParent(&parent->transform(), false);
        go->transform().setPosition(pos);
        auto* l = go->addComponent<eng::Light>();
        l->range = 10;
        if (!parent) roots.push_back(go);
        return l;
    }
    // The sample of the baked mesh's upward-facing vertex nearest to the point.
    eng::Mesh::BakeSample near(const StaticLightBake::Input& in, const StaticLightBake::Result& r,
                               const eng::GameObject* go, Vec3 p) {
        std::size_t index = 0;
        for (std::size_t i = 0; i < in.receivers.size(); ++i)
            if (&in.receivers[i].renderer->gameObject() == go) index = i;
        const eng::Mesh& mesh = *r.records.at(index).mesh;
        const eng::Mat4& toWorld = in.receivers[index].toWorld;
        float best = 1e9f;
        std::size_t at = 0;
        for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
            const auto& vx = mesh.vertices[v];
            if (vx.normal.y < 0.9f) continue;
            const float d = glm::length(Vec3(toWorld * eng::Vec4(vx.position, 1)) - p);
            if (d < best) {
                best = d;
                at = v;
            }
        }
        EXPECT_LT(best, 0.35f) << "no vertex near the point";
        return r.records[index].samples.at(at);
    }
};

}  // namespace

TEST_F(BakeScene, ABoxOnTheFloorDarkensTheFloorUnderAndBesideItAndNotFarAway) {
    StaticLightBake::Input in = StaticLightBake::gather(roots);
    ASSERT_EQ(in.receivers.size(), 2u);
    ASSERT_EQ(in.lights.size(), 1u);
    const StaticLightBake::Result r = StaticLightBake::bake(in);
    const auto under = near(in, r, floor, {0, 0, 0});
    const auto shadowSide = near(in, r, floor, {0.7f, 0, 0});
    const auto lightSide = near(in, r, floor, {-0.7f, 0, 0});
    const auto far = near(in, r, floor, {3.0f, 0, 3.0f});
    // Far away: open sky above, the lamp in plain view.
    EXPECT_GT(far.ao, 245);
    EXPECT_GT(far.shadow, 240);
    // Under the box: no sky and no lamp, yet never black.
    EXPECT_LT(under.ao, 80);
    EXPECT_GT(under.ao, 0);
    EXPECT_LT(under.shadow, 60);
    // Beside it: the box takes sky on both sides; the lamp only on the side away from it.
    EXPECT_LT(shadowSide.ao, far.ao - 25);
    EXPECT_LT(lightSide.ao, far.ao - 25);
    EXPECT_LT(shadowSide.shadow, 90);
    EXPECT_GT(lightSide.shadow, 150);
    // The box's top sees everything.
    const auto top = near(in, r, box, {0.3f, 0.6f, 0.3f});
    EXPECT_GT(top.ao, 230);
    EXPECT_GT(top.shadow, 230);
}

TEST_F(BakeScene, TwoBakesAreTheSameBytesWhateverTheThreads) {
    const StaticLightBake::Input a = StaticLightBake::gather(roots);
    const StaticLightBake::Input b = StaticLightBake::gather(roots);
    EXPECT_EQ(a.hash, b.hash);
    const std::string one = StaticLightBake::serialize(StaticLightBake::bake(a, {}, 1));
    const std::string three = StaticLightBake::serialize(StaticLightBake::bake(b, {}, 3));
    EXPECT_EQ(one, three);
    StaticLightBake::Result back;
    std::string error;
    ASSERT_TRUE(StaticLightBake::parse(one, back, error)) << error;
    EXPECT_EQ(StaticLightBake::serialize(back), one);
}

TEST_F(BakeScene, ABakeForOtherGeometryOrLightsIsStaleAndChangesNothing) {
    const StaticLightBake::Result made = StaticLightBake::bake(StaticLightBake::gather(roots));
    const eng::Mesh* before = floor->getComponent<eng::MeshFilter>()->mesh.get();
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    } cases[] = {
        {"the box moved",
         [&] {
             box->transform().setPosition({0.1f, 0.3f, 0});
         },
         [&] {
             box->transform().setPosition({0, 0.3f, 0});
         }},
        {"the lamp is brighter", [&] { lamp->intensity = 2; }, [&] { lamp->intensity = 1; }},
        {"the floor is no longer static", [&] { floor->isStatic = false; },
         [&] { floor->isStatic = true; }},
    };
    for (const Case& c : cases) {
        c.change();
        StaticLightBake::Input in = StaticLightBake::gather(roots);
        EXPECT_EQ(StaticLightBake::apply(in, made), StaticLightBake::Outcome::Stale) << c.what;
        EXPECT_EQ(floor->getComponent<eng::MeshFilter>()->mesh.get(), before) << c.what;
        EXPECT_FALSE(lamp->inBake) << c.what;
        c.undo();
    }
    StaticLightBake::Input in = StaticLightBake::gather(roots);
    ASSERT_EQ(StaticLightBake::apply(in, made), StaticLightBake::Outcome::Applied);
    const eng::Mesh* after = floor->getComponent<eng::MeshFilter>()->mesh.get();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->baked());
    EXPECT_TRUE(lamp->inBake);
}

TEST_F(BakeScene, AtLoadAMatchingBakeIsAppliedAndAMissingOrStaleOneLeavesTheSceneUnbaked) {
    test::TempDir assets;
    struct Paths {
        std::filesystem::path content = eng::ContentPaths::content(),
                              assets = eng::ContentPaths::assets();
        ~Paths() { eng::ContentPaths::set(content, assets); }
    } keep;
    eng::ContentPaths::set(keep.content, assets.path());
    eng::Scene& scene = *floor->scene();
    const eng::Mesh* unbaked = floor->getComponent<eng::MeshFilter>()->mesh.get();
    EXPECT_EQ(StaticLightBake::applyFromFile(scene), StaticLightBake::Outcome::Missing);
    EXPECT_EQ(floor->getComponent<eng::MeshFilter>()->mesh.get(), unbaked);

    const std::string bytes =
        StaticLightBake::serialize(StaticLightBake::bake(StaticLightBake::gather(scene)));
    const auto file = StaticLightBake::fileFor("BakeFixture");
    ASSERT_EQ(file.parent_path().parent_path(), assets.path());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;

    box->transform().setPosition({1, 0.3f, 0});
    EXPECT_EQ(StaticLightBake::applyFromFile(scene), StaticLightBake::Outcome::Stale);
    EXPECT_EQ(floor->getComponent<eng::MeshFilter>()->mesh.get(), unbaked);
    EXPECT_FALSE(lamp->inBake);

    box->transform().setPosition({0, 0.3f, 0});
    EXPECT_EQ(StaticLightBake::applyFromFile(scene), StaticLightBake::Outcome::Applied);
    EXPECT_TRUE(floor->getComponent<eng::MeshFilter>()->mesh->baked());
    EXPECT_TRUE(box->getComponent<eng::MeshFilter>()->mesh->baked());
    EXPECT_TRUE(lamp->inBake);
}

TEST_F(BakeScene, DamagedBakeFilesAreRefusedWithAReason) {
    const std::string good =
        StaticLightBake::serialize(StaticLightBake::bake(StaticLightBake::gather(roots)));
    std::string wrongVersion = good;
    wrongVersion[4] = 99;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"another format", "PNG\x0d this is not a bake at all"},
        {"cut short", good.substr(0, good.size() - 3)},
        {"trailing bytes", good + "x"},
        {"another version", wrongVersion},
    };
    for (const Case& c : cases) {
        StaticLightBake::Result r;
        std::string error;
        EXPECT_FALSE(StaticLightBake::parse(c.bytes, r, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(BakeScene, OnlyLightsNothingCanMoveOrSwitchAreBaked) {
    auto* rig = world.createGameObject("rig");
    rig->addComponent<eng::Camera>();  // anything that is not a renderer, collider or light
    roots.push_back(rig);
    eng::Light* carried = light("carried", {1, 2, 0}, rig);
    eng::Light* optedOut = light("optedOut", {2, 2, 0});
    optedOut->baked = false;
    eng::Light* off = light("off", {3, 2, 0});
    off->gameObject().setActive(false);
    eng::Light* dark = light("dark", {4, 2, 0});
    dark->intensity = 0;
    const StaticLightBake::Input in = StaticLightBake::gather(roots);
    ASSERT_EQ(in.lights.size(), 1u);
    EXPECT_EQ(in.lights[0].light, lamp);
    (void)carried;
    // Whatever a game component type says it leaves alone counts as still.
    StaticLightBake::addStillType(typeid(eng::Camera));
    EXPECT_EQ(StaticLightBake::gather(roots).lights.size(), 2u);
}

TEST(LightBakeMesh, BigFacesAreCutIntoAGridSmallOnesKeptAndWindingKept) {
    const auto& box = *eng::Mesh::builtin("box");
    const auto small = StaticLightBake::subdivide(box, glm::scale(eng::Mat4(1), Vec3(0.3f)), 0.6f);
    EXPECT_EQ(small->vertices.size(), box.vertices.size());
    EXPECT_EQ(small->indices.size(), box.indices.size());

    const eng::Mat4 slab = glm::scale(eng::Mat4(1), Vec3(3, 0.2f, 1.2f));
    const auto big = StaticLightBake::subdivide(box, slab, 0.6f);
    // Top and bottom 5 x 2 cells, the long sides 5 x 1, the short ends 2 x 1.
    EXPECT_EQ(big->triangleCount(), 2u * (2 * 10 + 2 * 5 + 2 * 2));
    // Every new triangle faces the way its vertices' normal does, as the box's own do.
    for (const eng::Mesh* m : std::vector<const eng::Mesh*>{&box, big.get()})
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const auto& a = m->vertices[m->indices[i]];
            const auto& b = m->vertices[m->indices[i + 1]];
            const auto& c = m->vertices[m->indices[i + 2]];
            EXPECT_LT(
                glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal),
                0.0f);
        }
    // Cut spheres and cylinders stay closed: the same area.
    auto area = [](const eng::Mesh& m, const eng::Mat4& t) {
        float sum = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 a(t * eng::Vec4(m.vertices[m.indices[i]].position, 1));
            const Vec3 b(t * eng::Vec4(m.vertices[m.indices[i + 1]].position, 1));
            const Vec3 c(t * eng::Vec4(m.vertices[m.indices[i + 2]].position, 1));
            sum += glm::length(glm::cross(b - a, c - a)) * 0.5f;
        }
        return sum;
    };
    const eng::Mat4 tall = glm::scale(eng::Mat4(1), Vec3(6, 9, 6));
    for (const char* name : {"cylinder", "sphere"}) {
        const auto& m = *eng::Mesh::builtin(name);
        const auto cut = StaticLightBake::subdivide(m, tall, 0.6f);
        EXPECT_GT(cut->triangleCount(), m.triangleCount()) << name;
        EXPECT_NEAR(area(*cut, tall), area(m, tall), area(m, tall) * 1e-3f) << name;
    }
}

// Baked meshes let go of their data once uploaded; what they make again must be what the
// bake cut, vertex for vertex, or the samples would land on the wrong places.
TEST_F(BakeScene, ABakedMeshLetGoOfIsMadeAgainExactlyAndStillMerges) {
    StaticLightBake::Input in = StaticLightBake::gather(roots);
    const StaticLightBake::Result r = StaticLightBake::bake(in);
    ASSERT_EQ(StaticLightBake::apply(in, r), StaticLightBake::Outcome::Applied);
    const eng::Mesh& mesh = *floor->getComponent<eng::MeshFilter>()->mesh;
    ASSERT_TRUE(mesh.canRelease());
    const auto vertices = mesh.vertices;
    const auto indices = mesh.indices;
    const auto bake = mesh.bake;
    const std::size_t triangles = mesh.triangleCount();

    mesh.release();
    EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty() && mesh.bake.empty());
    EXPECT_TRUE(mesh.baked()) << "still drawn with the baked program";
    EXPECT_EQ(mesh.triangleCount(), triangles);
    // A merge reads a released part as it was, and leaves it released.
    const auto merged =
        eng::Mesh::combine({{floor->getComponent<eng::MeshFilter>()->mesh, eng::Mat4(1), 0}});
    EXPECT_EQ(merged->vertices.size(), vertices.size());
    EXPECT_EQ(merged->indices, indices);
    EXPECT_TRUE(mesh.released());

    mesh.restore();
    ASSERT_EQ(mesh.vertices.size(), vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(mesh.vertices[i].position, vertices[i].position) << i;
        EXPECT_EQ(mesh.vertices[i].normal, vertices[i].normal) << i;
        EXPECT_EQ(mesh.vertices[i].uv, vertices[i].uv) << i;
        EXPECT_EQ(mesh.bake[i].ao, bake[i].ao) << i;
        EXPECT_EQ(mesh.bake[i].shadow, bake[i].shadow) << i;
    }
    EXPECT_EQ(mesh.indices, indices);
    EXPECT_FALSE(eng::Mesh::builtin("box")->canRelease()) << "shared shapes keep their data";
}

TEST(LightBakeMesh, MergedMeshesKeepTheirPartsBakedLight) {
    auto baked = std::make_shared<eng::Mesh>();
    const auto& box = *eng::Mesh::builtin("box");
    baked->vertices = box.vertices;
    baked->indices = box.indices;
    baked->bake.assign(box.vertices.size(), eng::Mesh::BakeSample{10, 20, 0, 255});
    baked->finish();
    const auto merged = eng::Mesh::combine(
        {{baked, eng::Mat4(1), 0},
         {eng::Mesh::builtin("box"), glm::translate(eng::Mat4(1), Vec3(2, 0, 0)), 0}});
    ASSERT_TRUE(merged->baked());
    EXPECT_EQ(merged->bake.front().ao, 10);
    EXPECT_EQ(merged->bake.front().shadow, 20);
    EXPECT_EQ(merged->bake.back().ao, 255);  // the unbaked part reads as fully lit
    EXPECT_EQ(merged->bake.back().shadow, 255);
    EXPECT_FALSE(eng::Mesh::combine({{eng::Mesh::builtin("box"), eng::Mat4(1), 0}})->baked());
}

TEST(LightBakeDraw, BakedLightsAreMarkedForTheShaderAndOthersAreNot) {
    test::RenderWorld rw;
    rw.camera("cam", {0, 1, -5});
    rw.box("floor", {0, 0, 0});
    eng::Light* baked = rw.light(eng::Light::Type::Point, {0, 2, 0});
    eng::Light* live = rw.light(eng::Light::Type::Point, {1, 2, 0});
    baked->inBake = true;
    rw.frame();
    ASSERT_EQ(rw.passes.size(), 1u);
    const auto& lights = rw.passes[0].pass.lights;
    ASSERT_EQ(lights.size(), 2u);
    for (const auto& l : lights) EXPECT_EQ(l.baked, l.position == Vec3(0, 2, 0));
    (void)live;
}
