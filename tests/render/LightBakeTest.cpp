// The static light bake: a box on a floor shades the floor under and beside it and not far
// away, the light map keeps every face apart and shows no seam where faces meet, the bake is
// the same bytes every run, a bake made for other geometry is refused, and only lights nothing
// can move or switch are baked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
#include "engine/render/Texture.h"
#include "support/TempDir.h"

using eng::StaticLightBake;
using eng::Vec3;

namespace {

// Every test starts from one small scene in world: a static floor, a static box resting on it and
// a lamp. The pointers in roots are what the tests hand to StaticLightBake::gather, so an object a
// test adds has to be there, or under one that is, to take part. The usual path is gather, bake,
// then at(), which turns a world position back into map values.
struct BakeScene : ::testing::Test {
    eng::World world;
    std::vector<eng::GameObject*> roots;
    eng::GameObject* floor = nullptr;
    eng::GameObject* box = nullptr;
    eng::Light* lamp = nullptr;

    void SetUp() override {
        // SetUp runs before each test, but the static initialiser runs once per process, so the
        // render types are registered a single time.
        static const bool once = [] {
            eng::registerRenderTypes();
            return true;
        }();
        (void)once;
        // The scene's name matters: the load test asks fileFor for the same "BakeFixture", and
        // applyFromFile has to arrive at that file from the scene alone.
        world.setCreationScene(world.createScene("BakeFixture"));
        auto lit = std::make_shared<eng::Material>();
        // The floor's centre is at y = -0.1 and it is 0.2 thick, so its top is at y = 0, where the
        // tests sample it. It reaches 4 units each way from the origin. The box spans 0 to 0.6 in
        // height and so stands exactly on it.
        floor = solid("floor", {0, -0.1f, 0}, {8, 0.2f, 8}, lit);
        box = solid("box", {0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, lit);
        // Low and to the side: the box throws its shadow towards +x.
        lamp = light("lamp", {-2, 2, 0});
    }
    // Makes a static object from the shared builtin box, sized by scale alone, and lists it in
    // roots so that gather finds it.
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
    // Only a light without a parent becomes a root. A child is reached through its parent, so
    // listing it as well would hand it to gather twice. The position is set after the parent, so
    // that attaching cannot change it.
    eng::Light* light(const std::string& name, Vec3 pos, eng::GameObject* parent = nullptr) {
        auto* go = world.createGameObject(name);
        if (parent) go->transform().setParent(&parent->transform(), false);
        go->transform().setPosition(pos);
        auto* l = go->addComponent<eng::Light>();
        l->range = 10;
        if (!parent) roots.push_back(go);
        return l;
    }
    // The two channels of the light map after filtering, each from 0 (nothing arrives) to 255 (all
    // of it).
    struct Light2 {
        int ao = 0, shadow = 0;
    };
    // What the lit shader reads at a point of an upward face: the light map filtered at the
    // point's place in it, found through the triangle of the baked mesh that holds the point.
    Light2 at(const StaticLightBake::Input& in, const StaticLightBake::Result& r,
              const eng::GameObject* go, Vec3 p) {
        // Receivers and records run in parallel, so the index found in one serves the other. It
        // stays 0 when go is no receiver, so callers must pass an object that was gathered.
        std::size_t index = 0;
        for (std::size_t i = 0; i < in.receivers.size(); ++i)
            if (&in.receivers[i].renderer->gameObject() == go) index = i;
        const eng::Mesh& mesh = *r.records.at(index).mesh;
        const eng::Mat4& toWorld = in.receivers[index].toWorld;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const std::uint32_t v[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
            // The normal is tested in the mesh's own space, which is enough here because none of
            // the fixture's objects is turned.
            if (mesh.vertices[v[0]].normal.y < 0.9f) continue;
            Vec3 w[3];
            for (int k = 0; k < 3; ++k)
                w[k] = Vec3(toWorld * eng::Vec4(mesh.vertices[v[k]].position, 1));
            // One corner's height stands for the whole triangle, since an upward face is flat.
            // This keeps the point from matching a face above or below it with the same x and z.
            if (std::abs(w[0].y - p.y) > 0.01f) continue;
            // Barycentric coordinates in the floor's plane.
            const eng::Vec2 a(w[0].x, w[0].z), b(w[1].x, w[1].z), c(w[2].x, w[2].z), q(p.x, p.z);
            // d is twice the triangle's signed area, and l0 and l1 are the shares of corners 0 and
            // 1. Winding changes the sign above and below the division alike, so it cancels out.
            // The Vec2's y holds the world's z.
            const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
            const float l0 = ((b.y - c.y) * (q.x - c.x) + (c.x - b.x) * (q.y - c.y)) / d;
            const float l1 = ((c.y - a.y) * (q.x - c.x) + (a.x - c.x) * (q.y - c.y)) / d;
            const float l2 = 1 - l0 - l1;
            // A negative share means the point lies outside. The small slack keeps a point on an
            // edge between two triangles, such as the middle of a square face split along its
            // diagonal, from being rounded out of both; the first triangle that fits wins.
            if (l0 < -1e-4f || l1 < -1e-4f || l2 < -1e-4f) continue;
            const eng::Vec2 uv =
                mesh.lightUv[v[0]] * l0 + mesh.lightUv[v[1]] * l1 + mesh.lightUv[v[2]] * l2;
            return filtered(r, uv);
        }
        // ADD_FAILURE marks the test as failed but does not stop it, so a value must still be
        // returned.
        ADD_FAILURE() << "no upward face at the point";
        return {};
    }
    // Bilinear filtering by hand, with texel centres at half steps. In a map 2 wide, u = 0.75
    // gives x = 1, which is texel 1 alone; u = 0.5 gives x = 0.5, an even mix of texels 0 and 1.
    static Light2 filtered(const StaticLightBake::Result& r, eng::Vec2 uv) {
        const float x = uv.x * static_cast<float>(r.width) - 0.5f;
        const float y = uv.y * static_cast<float>(r.height) - 0.5f;
        // floor, not a plain cast: near u = 0, x falls to -0.5, which a cast would round up to 0
        // and so make the weight fx negative. With floor, x0 is -1 and the clamp below turns it
        // into the edge texel.
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        float ao = 0, shadow = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                const int tx = std::clamp(x0 + dx, 0, r.width - 1);
                const int ty = std::clamp(y0 + dy, 0, r.height - 1);
                const float wgt = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
                // Two bytes per texel, row by row: occlusion first, then the shadow share.
                // Widening before the multiplication keeps the index out of int range trouble.
                const std::size_t t = (static_cast<std::size_t>(ty) * r.width + tx) * 2;
                ao += wgt * r.map[t];
                shadow += wgt * r.map[t + 1];
            }
        return {static_cast<int>(std::lround(ao)), static_cast<int>(std::lround(shadow))};
    }
};

}  // namespace

TEST_F(BakeScene, ABoxOnTheFloorDarkensTheFloorUnderAndBesideItAndNotFarAway) {
    StaticLightBake::Input in = StaticLightBake::gather(roots);
    ASSERT_EQ(in.receivers.size(), 2u);
    ASSERT_EQ(in.lights.size(), 1u);
    const StaticLightBake::Result r = StaticLightBake::bake(in);
    const auto under = at(in, r, floor, {0, 0, 0});
    // The two side points mirror each other, each 0.4 from the box's nearest face, so the box
    // takes the same sky from both and only the lamp tells them apart.
    const auto shadowSide = at(in, r, floor, {0.7f, 0, 0});
    const auto lightSide = at(in, r, floor, {-0.7f, 0, 0});
    // Over 4 units from the box along the diagonal, yet still a unit inside the floor's edges.
    const auto far = at(in, r, floor, {3.0f, 0, 3.0f});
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
    // A line from the lamp at (-2, 2) over the box's far top edge at (0.3, 0.6) meets the floor at
    // about x = 1.29, so the point at 0.7 lies well inside the shadow.
    EXPECT_LT(shadowSide.shadow, 90);
    EXPECT_GT(lightSide.shadow, 150);
    // The box's top sees everything.
    const auto top = at(in, r, box, {0.2f, 0.6f, 0.2f});
    EXPECT_GT(top.ao, 230);
    EXPECT_GT(top.shadow, 230);
}

TEST_F(BakeScene, TwoBakesAreTheSameBytesWhateverTheThreads) {
    // Gathering twice as well as baking twice also shows that the hash does not depend on the run.
    const StaticLightBake::Input a = StaticLightBake::gather(roots);
    const StaticLightBake::Input b = StaticLightBake::gather(roots);
    EXPECT_EQ(a.hash, b.hash);
    const std::string one = StaticLightBake::serialize(StaticLightBake::bake(a, {}, 1));
    // The last argument is the only difference between the two bakes: 1 against 3 threads. Work
    // split between threads must not change a single byte.
    const std::string three = StaticLightBake::serialize(StaticLightBake::bake(b, {}, 3));
    EXPECT_EQ(one, three);
    StaticLightBake::Result back;
    std::string error;
    ASSERT_TRUE(StaticLightBake::parse(one, back, error)) << error;
    // Writing the parsed result again gives the same bytes, so parse drops nothing that serialize
    // stores.
    EXPECT_EQ(StaticLightBake::serialize(back), one);
}

TEST_F(BakeScene, ABakeForOtherGeometryOrLightsIsStaleAndChangesNothing) {
    const StaticLightBake::Result made = StaticLightBake::bake(StaticLightBake::gather(roots));
    // apply gives the filter another mesh when it succeeds, so comparing this pointer shows
    // whether the scene was touched.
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
        // EXPECT rather than ASSERT, so that a failing case still reaches its undo and the next
        // case starts from the original scene.
        EXPECT_EQ(StaticLightBake::apply(in, made), StaticLightBake::Outcome::Stale) << c.what;
        EXPECT_EQ(floor->getComponent<eng::MeshFilter>()->mesh.get(), before) << c.what;
        EXPECT_FALSE(lamp->inBake) << c.what;
        c.undo();
    }
    // The undo steps set the very values the scene began with, so the hash must match again and
    // the bake made at the start is accepted.
    StaticLightBake::Input in = StaticLightBake::gather(roots);
    ASSERT_EQ(StaticLightBake::apply(in, made), StaticLightBake::Outcome::Applied);
    const eng::Mesh* after = floor->getComponent<eng::MeshFilter>()->mesh.get();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->baked());
    EXPECT_TRUE(lamp->inBake);
}

TEST_F(BakeScene, AtLoadAMatchingBakeIsAppliedAndAMissingOrStaleOneLeavesTheSceneUnbaked) {
    test::TempDir assets;
    // Keeps the global content paths and puts them back in its destructor, also when an ASSERT
    // leaves the test early. It is declared after the temporary folder, so the paths are restored
    // before that folder object is destroyed.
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
    // The bake lies one folder below the assets root, and that folder does not exist yet in the
    // fresh temporary one.
    ASSERT_EQ(file.parent_path().parent_path(), assets.path());
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before applyFromFile reads it.
    std::ofstream(file, std::ios::binary) << bytes;

    box->transform().setPosition({1, 0.3f, 0});
    EXPECT_EQ(StaticLightBake::applyFromFile(scene), StaticLightBake::Outcome::Stale);
    EXPECT_EQ(floor->getComponent<eng::MeshFilter>()->mesh.get(), unbaked);
    EXPECT_FALSE(lamp->inBake);

    box->transform().setPosition({0, 0.3f, 0});
    // The same file that was refused a moment ago: only the box has moved back, so the match
    // depends on the scene and not on the file's age.
    EXPECT_EQ(StaticLightBake::applyFromFile(scene), StaticLightBake::Outcome::Applied);
    EXPECT_TRUE(floor->getComponent<eng::MeshFilter>()->mesh->baked());
    EXPECT_TRUE(box->getComponent<eng::MeshFilter>()->mesh->baked());
    EXPECT_TRUE(lamp->inBake);
}

TEST_F(BakeScene, DamagedBakeFilesAreRefusedWithAReason) {
    const std::string good =
        StaticLightBake::serialize(StaticLightBake::bake(StaticLightBake::gather(roots)));
    std::string wrongVersion = good;
    // These edits rely on the file layout: byte 4 belongs to the version and bytes 16 to 19 are
    // the map's width. If serialize moves those fields, the offsets here must follow.
    wrongVersion[4] = 99;
    std::string hugeMap = good;  // the map's width
    // Four bytes of 0x7f read as 2139062143 in either byte order, a positive number that a check
    // for negative widths alone would let through.
    for (int i = 16; i < 20; ++i) hugeMap[static_cast<std::size_t>(i)] = '\x7f';
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"another format", "PNG\x0d this is not a bake at all"},
        {"cut short", good.substr(0, good.size() - 3)},
        {"trailing bytes", good + "x"},
        {"another version", wrongVersion},
        {"a light map larger than any", hugeMap},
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
    // The light itself is like the lamp; what rules it out is its parent, whose camera component
    // might move or switch it.
    eng::Light* carried = light("carried", {1, 2, 0}, rig);
    eng::Light* optedOut = light("optedOut", {2, 2, 0});
    optedOut->baked = false;
    eng::Light* off = light("off", {3, 2, 0});
    off->gameObject().setActive(false);
    eng::Light* dark = light("dark", {4, 2, 0});
    dark->intensity = 0;
    const StaticLightBake::Input in = StaticLightBake::gather(roots);
    // Five lights stand in the scene, and each of the four added here fails for one reason of its
    // own, so only the fixture's lamp is left.
    ASSERT_EQ(in.lights.size(), 1u);
    EXPECT_EQ(in.lights[0].light, lamp);
    (void)carried;
    // Whatever a game component type says it leaves alone counts as still.
    StaticLightBake::addStillType(typeid(eng::Camera));
    // The lamp and the carried light, now that a camera counts as still. Registering the type is
    // not tied to this world, so the first gather has to come before it.
    EXPECT_EQ(StaticLightBake::gather(roots).lights.size(), 2u);
}

TEST_F(BakeScene, BakedMeshesKeepTheirTrianglesAndEachFaceHasTexelsOfItsOwn) {
    solid("slab", {0, 1.5f, 2}, {3, 0.2f, 1.2f}, std::make_shared<eng::Material>());
    for (const char* shape : {"cylinder", "sphere"})
        solid(shape, {2, 1, -2}, {0.6f, 0.6f, 0.6f}, std::make_shared<eng::Material>())
            ->getComponent<eng::MeshRenderer>()
            ->setMesh(eng::Mesh::builtin(shape));
    const StaticLightBake::Input in = StaticLightBake::gather(roots);
    const StaticLightBake::Result r = StaticLightBake::bake(in);
    ASSERT_EQ(r.records.size(), in.receivers.size());
    ASSERT_EQ(r.map.size(), static_cast<std::size_t>(r.width) * r.height * 2);
    // Texel (0, 0) stays fully lit for the unbaked parts of merged meshes.
    EXPECT_EQ(r.map[0], 255);
    EXPECT_EQ(r.map[1], 255);
    // A rectangle of texels with both ends included.
    struct Block {
        int x0, y0, x1, y1;
    };
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < in.receivers.size(); ++i) {
        const eng::Mesh& source = *in.receivers[i].source;
        const eng::Mesh& baked = *r.records[i].mesh;
        // The same triangles, corner by corner, so winding and triangle count are the source's.
        ASSERT_EQ(baked.indices.size(), source.indices.size()) << source.name;
        // Compared through the indices, because the bake may number or split vertices differently
        // while the triangles stay the same.
        for (std::size_t k = 0; k < source.indices.size(); ++k)
            ASSERT_EQ(baked.vertices[baked.indices[k]].position,
                      source.vertices[source.indices[k]].position)
                << source.name;
        // Triangles joined by their vertices share a face's chart; its texels and their
        // padding must be no other chart's.
        std::vector<std::size_t> group(baked.vertices.size());
        // Union-find over the vertices: each begins as its own group, and every triangle joins its
        // three corners. Triangles 0 1 2 and 0 2 3 end as one group of four vertices, which is one
        // chart.
        for (std::size_t v = 0; v < group.size(); ++v) group[v] = v;
        // Follows the links to the group's representative and shortens the path on the way back.
        // It is a std::function because the lambda calls itself.
        std::function<std::size_t(std::size_t)> root = [&](std::size_t v) {
            return group[v] == v ? v : group[v] = root(group[v]);
        };
        for (std::size_t k = 0; k + 2 < baked.indices.size(); k += 3)
            for (int e = 1; e < 3; ++e) group[root(baked.indices[k + e])] = root(baked.indices[k]);
        std::map<std::size_t, Block> charts;
        for (std::size_t v = 0; v < baked.vertices.size(); ++v) {
            // Vertices sit on texel centres.
            const float x = baked.lightUv[v].x * static_cast<float>(r.width) - 0.5f;
            const float y = baked.lightUv[v].y * static_cast<float>(r.height) - 0.5f;
            // For example, the centre of texel 3 in a map 8 wide is u = 3.5 / 8 = 0.4375, which
            // comes back as exactly 3. The tolerance is only for float rounding.
            ASSERT_NEAR(x, std::round(x), 1e-2f);
            ASSERT_NEAR(y, std::round(y), 1e-2f);
            const int tx = static_cast<int>(std::lround(x)), ty = static_cast<int>(std::lround(y));
            auto [it, fresh] = charts.emplace(root(v), Block{tx, ty, tx, ty});
            Block& b = it->second;
            // emplace leaves a chart that is already there alone, so the first vertex sets a
            // one-texel block and each later one widens it.
            b = {std::min(b.x0, tx), std::min(b.y0, ty), std::max(b.x1, tx), std::max(b.y1, ty)};
        }
        // Each block grows by one texel on all sides, as filtering at a chart's edge can reach
        // into that border.
        for (const auto& [g, b] : charts)
            blocks.push_back({b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1});
    }
    for (std::size_t a = 0; a < blocks.size(); ++a) {
        const Block& p = blocks[a];
        ASSERT_GE(p.x0, 0);
        ASSERT_GE(p.y0, 0);
        ASSERT_LT(p.x1, r.width);
        ASSERT_LT(p.y1, r.height);
        // With no negative corners, a block can cover texel (0, 0) only by starting there on both
        // axes.
        EXPECT_FALSE(p.x0 == 0 && p.y0 == 0) << "a chart over the lit texel";
        for (std::size_t b = a + 1; b < blocks.size(); ++b) {
            const Block& q = blocks[b];
            // Two blocks are apart when a gap separates them along x or along y. The comparison is
            // strict because the ends are included: 0 to 4 and 4 to 8 share column 4, while 0 to 4
            // and 5 to 9 do not.
            EXPECT_TRUE(p.x1 < q.x0 || q.x1 < p.x0 || p.y1 < q.y0 || q.y1 < p.y0)
                << "charts " << a << " and " << b << " share texels";
        }
    }
}

// Baked meshes let go of their data once uploaded; what they make again must be what the
// bake laid out, vertex for vertex, or the light-map places would land on the wrong places.
TEST_F(BakeScene, ABakedMeshLetGoOfIsMadeAgainExactlyAndStillMerges) {
    StaticLightBake::Input in = StaticLightBake::gather(roots);
    const StaticLightBake::Result r = StaticLightBake::bake(in);
    ASSERT_EQ(StaticLightBake::apply(in, r), StaticLightBake::Outcome::Applied);
    const eng::Mesh& mesh = *floor->getComponent<eng::MeshFilter>()->mesh;
    ASSERT_TRUE(mesh.canRelease());
    // These are copies, not references: release empties the mesh's own arrays, and the copies are
    // what the restored data is held against.
    const auto vertices = mesh.vertices;
    const auto indices = mesh.indices;
    const auto lightUv = mesh.lightUv;
    const std::size_t triangles = mesh.triangleCount();

    mesh.release();
    EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty() && mesh.lightUv.empty());
    EXPECT_TRUE(mesh.baked()) << "still drawn with the baked program";
    EXPECT_EQ(mesh.triangleCount(), triangles);
    // A merge reads a released part as it was, and leaves it released.
    const auto merged =
        eng::Mesh::combine({{floor->getComponent<eng::MeshFilter>()->mesh, eng::Mat4(1), 0}});
    // A single part under the identity matrix must come out with the same layout as the copies
    // taken before the release.
    EXPECT_EQ(merged->vertices.size(), vertices.size());
    EXPECT_EQ(merged->indices, indices);
    EXPECT_TRUE(mesh.released());

    mesh.restore();
    // ASSERT, since the loop below indexes both arrays and must not run past a shorter one.
    ASSERT_EQ(mesh.vertices.size(), vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(mesh.vertices[i].position, vertices[i].position) << i;
        EXPECT_EQ(mesh.vertices[i].normal, vertices[i].normal) << i;
        EXPECT_EQ(mesh.vertices[i].uv, vertices[i].uv) << i;
        EXPECT_EQ(mesh.lightUv[i], lightUv[i]) << i;
    }
    EXPECT_EQ(mesh.indices, indices);
    EXPECT_FALSE(eng::Mesh::builtin("box")->canRelease()) << "shared shapes keep their data";
}

TEST_F(BakeScene, FloorsThatMeetShowNoSeamInTheirLight) {
    // Two floors meeting under the box at x = 0 (the fixture's floor is put out of the way).
    floor->transform().setPosition({0, -5, 0});
    // West covers x from -4 to 0 and east from 0 to 4, with both tops at y = 0, so they meet right
    // under the middle of the box.
    auto* west = solid("west", {-2, -0.1f, 0}, {4, 0.2f, 8}, std::make_shared<eng::Material>());
    auto* east = solid("east", {2, -0.1f, 0}, {4, 0.2f, 8}, std::make_shared<eng::Material>());
    const StaticLightBake::Input in = StaticLightBake::gather(roots);
    const StaticLightBake::Result r = StaticLightBake::bake(in);
    // z = 0 lies under the box, whose side is at 0.3; 0.45 is just outside it, and 0.8 and 2 lead
    // away into the open.
    for (float z : {0.0f, 0.45f, 0.8f, 2.0f}) {
        // The samples are 2 mm apart in the world but come from two different meshes' charts, so
        // they agree only if both charts carry the light right up to the shared edge.
        const auto w = at(in, r, west, {-0.001f, 0, z});
        const auto e = at(in, r, east, {0.001f, 0, z});
        EXPECT_NEAR(w.ao, e.ao, 3) << "at z " << z;
        EXPECT_NEAR(w.shadow, e.shadow, 3) << "at z " << z;
    }
    // Without this, a map of one even value would pass the seam checks: the light must still fall
    // off towards the box.
    EXPECT_LT(at(in, r, west, {-0.001f, 0, 0.45f}).ao, at(in, r, west, {-0.001f, 0, 3}).ao - 25);
}

TEST(LightBakeMesh, MergedMeshesKeepTheirPartsPlaceInTheLightMap) {
    const std::uint8_t texels[] = {255, 255, 10, 20};
    const std::shared_ptr<const eng::Texture> map = eng::Texture::fromRg(2, 1, texels);
    // The same texels in a second texture object, so a merge that judged by content instead of
    // identity would be caught.
    const std::shared_ptr<const eng::Texture> other = eng::Texture::fromRg(2, 1, texels);
    auto bakedBox = [](const std::shared_ptr<const eng::Texture>& m) {
        auto mesh = std::make_shared<eng::Mesh>();
        const auto& box = *eng::Mesh::builtin("box");
        mesh->vertices = box.vertices;
        mesh->indices = box.indices;
        mesh->lightMap = m;
        // The centre of the second texel, (1 + 0.5) / 2 = 0.75, so places kept from a part are
        // easy to tell from the merge's own (0, 0).
        mesh->lightUv.assign(box.vertices.size(), eng::Vec2(0.75f, 0.5f));
        mesh->finish();
        return mesh;
    };
    const auto merged = eng::Mesh::combine(
        {{bakedBox(map), eng::Mat4(1), 0},
         {eng::Mesh::builtin("box"), glm::translate(eng::Mat4(1), Vec3(2, 0, 0)), 0},
         {bakedBox(other), glm::translate(eng::Mat4(1), Vec3(4, 0, 0)), 0}});
    ASSERT_TRUE(merged->baked());
    EXPECT_EQ(merged->lightMap, map);
    // Parts are laid end to end, so index box is the first vertex of the second part and the last
    // vertex belongs to the third.
    const std::size_t box = eng::Mesh::builtin("box")->vertices.size();
    EXPECT_EQ(merged->lightUv.front(), eng::Vec2(0.75f, 0.5f));
    // The unbaked part, and the part of another map, read the fully lit texel.
    EXPECT_EQ(merged->lightUv[box], eng::Vec2(0.0f));
    EXPECT_EQ(merged->lightUv.back(), eng::Vec2(0.0f));
    // With no baked part among them, the merged mesh must not count as baked either.
    EXPECT_FALSE(eng::Mesh::combine({{eng::Mesh::builtin("box"), eng::Mat4(1), 0}})->baked());
}

TEST(LightBakeDraw, BakedLightsAreMarkedForTheShaderAndOthersAreNot) {
    test::RenderWorld rw;
    rw.camera("cam", {0, 1, -5});
    rw.box("floor", {0, 0, 0});
    eng::Light* baked = rw.light(eng::Light::Type::Point, {0, 2, 0});
    eng::Light* live = rw.light(eng::Light::Type::Point, {1, 2, 0});
    // Set before the frame, because the pass records the lights as they are when it is drawn.
    baked->inBake = true;
    rw.frame();
    ASSERT_EQ(rw.passes.size(), 1u);
    const auto& lights = rw.passes[0].pass.lights;
    ASSERT_EQ(lights.size(), 2u);
    // Lights are told apart by their position, so the check does not depend on the order in which
    // the pass lists them.
    for (const auto& l : lights) EXPECT_EQ(l.baked, l.position == Vec3(0, 2, 0));
    (void)live;
}
