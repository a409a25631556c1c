#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderCell.h"

using eng::Vec3;
using test::RenderWorld;

namespace {

// Three rooms in a row along +z, 8 wide: A (z -3..3), B (3..9), C (9..15). A opens into B in
// the middle; B opens into C far to the side, out of the line through the first doorway.
struct Rooms : RenderWorld {
    Rooms() {
        cell("A", {0, 0, 0});
        cell("B", {0, 0, 6});
        cell("C", {0, 0, 12});
        opening({0, 0, 3});
        opening({3.0f, 0, 9});
        box("inA", {0, 0, 1.5f});
        box("inB", {0, 0, 7});
        box("inC", {0, 0, 13});
        box("outside", {0, 0, 30});
    }
    void cell(const char* name, Vec3 centre) {
        auto* go = world.createGameObject(name);
        go->transform().setPosition(centre);
        go->addComponent<eng::RenderCell>()->size = {8, 4, 6};
    }
    eng::CellOpening* opening(Vec3 at) {
        auto* go = world.createGameObject("door");
        go->transform().setPosition(at);
        auto* o = go->addComponent<eng::CellOpening>();
        o->size = {1.4f, 2.4f};
        return o;
    }
    std::vector<std::string> drawn() {
        auto v = drawnNames(passes.size() - 1);
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST(Cells, APassDrawsItsRoomAndWhatTheOpeningsShow) {
    Rooms r;
    r.box("inCBySideDoor", {4, 0, 12});
    eng::Camera* cam = r.camera("cam", {0, 0, 0});
    cam->farClipPlane = 100;
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inB", "outside"}))
        << "the side door into C lies outside the first doorway's part of the screen";

    // From B both its doors are in view: C through its own, A is behind. Of C only what the
    // side door shows is drawn.
    cam->transform().setPosition({0, 0, 4});
    cam->transform().setRotation(eng::math::euler(0, 15, 0));
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inB", "inCBySideDoor", "outside"}));

    // Outside every room the rooms cull nothing.
    cam->transform().setPosition({0, 0, -10});
    cam->transform().setRotation(eng::math::euler(0, 0, 0));
    r.frame();
    EXPECT_EQ(r.drawn(),
              (std::vector<std::string>{"inA", "inB", "inC", "inCBySideDoor", "outside"}));

    // A portal's camera behind a wall starts where it is told.
    cam->visibilityStart = Vec3(0, 0, 1);
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inB", "outside"}));
}

TEST(Cells, AShutDoorShowsTheRoomBehindItButNothingBeyond) {
    Rooms r;
    // A straight line of sight from A through B into C.
    auto* toC = r.opening({0, 0, 9});
    eng::Camera* cam = r.camera("cam", {0, 0, 0});
    cam->farClipPlane = 100;
    auto* leaf = r.world.createGameObject("leaf");
    leaf->transform().setPosition({0, 0, 3});
    leaf->transform().setRotation(eng::math::euler(0, 0, 0));
    r.frame();
    ASSERT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inB", "inC", "outside"}));

    // The first doorway's leaf in its shut pose: B is still drawn (the leaf may hang in it),
    // what B's far doorway shows is not.
    auto* first = eng::RenderCell::at({0, 0, 1})->openings()[0];
    first->door = eng::Ref<eng::Transform>(&leaf->transform());
    first->doorShutPosition = {0, 0, 3};
    first->doorShutRotation = {0, 0, 0};
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inB", "outside"}));

    // Swung open a little: open again.
    leaf->transform().setRotation(eng::math::euler(0, 20, 0));
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inB", "inC", "outside"}));
    (void)toC;
}

TEST(Cells, ARoomSeenThroughADoorwayDrawsOnlyWhatTheDoorwayShows) {
    Rooms r;
    // In B, far to the side: seen from A's middle, it lies outside the first doorway's part of
    // the screen, though the frustum holds it.
    r.box("inBAside", {3.5f, 0, 8.5f});
    eng::Camera* cam = r.camera("cam", {0, 0, 0});
    cam->farClipPlane = 100;
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inB", "outside"}));
}

// The draws of one material in the last pass: the x of each one's box and its light count.
std::vector<std::pair<float, int>> drawsOf(const Rooms& r, const std::string& material) {
    std::vector<std::pair<float, int>> out;
    for (const eng::DrawItem& it : r.passes.back().items) {
        if (it.material->name != material) continue;
        const eng::Bounds b = it.mesh->submeshBounds(it.submesh).transformed(it.model);
        out.emplace_back(b.center.x, it.lightCount);
    }
    std::sort(out.begin(), out.end());
    return out;
}
using Draws = std::vector<std::pair<float, int>>;

TEST(Cells, ABigMergedPieceIsDrawnOnlyWhereADoorwayShowsIt) {
    Rooms r;
    // A row along B's width, each piece in the middle of a block of 2.5 m.
    auto row = std::make_shared<eng::Material>();
    row->name = "row";
    for (float x : {-3.75f, -1.25f, 1.25f, 3.75f}) {
        eng::MeshRenderer* piece = r.box("rowPiece", {x, 1.25f, 6.25f});
        piece->gameObject().isStatic = true;
        piece->setSharedMaterial(row);
    }
    eng::Camera* cam = r.camera("cam", {0, 0, 0});
    cam->farClipPlane = 100;
    r.frame();
    EXPECT_EQ(r.rs->mergeStaticGeometry(), 3);

    // From A only the middle two blocks show through the doorway.
    r.frame();
    EXPECT_EQ(drawsOf(r, "row"), (Draws{{-1.25f, 0}, {1.25f, 0}}));

    // Standing in B the whole row is in view.
    cam->transform().setPosition({0, 0, 3.2f});
    r.frame();
    EXPECT_EQ(drawsOf(r, "row"), (Draws{{-3.75f, 0}, {-1.25f, 0}, {1.25f, 0}, {3.75f, 0}}));
}

// A strip 8 m long along x, of half-metre quads: its left half one submesh, its right half
// another.
std::shared_ptr<eng::Mesh> twoMaterialStrip() {
    auto strip = std::make_shared<eng::Mesh>();
    const Vec3 up{0, 1, 0};
    for (int i = 0; i <= 16; ++i) {
        const float x = -4.0f + 0.5f * static_cast<float>(i);
        strip->vertices.push_back({{x, 0, -0.25f}, up, {0, 0}});
        strip->vertices.push_back({{x, 0, 0.25f}, up, {0, 1}});
    }
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint32_t a = 2 * i;
        strip->indices.insert(strip->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    strip->finish({{0, 48}, {48, 48}});
    return strip;
}

TEST(Cells, ALongPieceTakesInEachBlockOnlyTheLightsThatReachIt) {
    Rooms r;
    // A floor strip 8 m long across B, cut into half-metre quads: its left half of one
    // material, its right half of another.
    auto strip = twoMaterialStrip();
    eng::MeshRenderer* floor = r.box("left", {0, 1.25f, 6.25f});
    floor->setMesh(strip);
    auto right = std::make_shared<eng::Material>();
    right->name = "right";
    floor->setSharedMaterials({floor->sharedMaterial(), right});
    floor->gameObject().isStatic = true;
    r.light(eng::Light::Type::Point, {-3.75f, 1.75f, 6.25f}, 1, 1);
    eng::Camera* cam = r.camera("cam", {0, 3.5f, 3.2f});
    cam->transform().setRotation(eng::math::euler(30, 0, 0));
    cam->farClipPlane = 100;
    r.frame();
    EXPECT_EQ(drawsOf(r, "left"), (Draws{{-2, 1}})) << "drawn whole, it takes the light all over";

    EXPECT_EQ(r.rs->mergeStaticGeometry(), 0) << "nothing to fold into another";
    EXPECT_FALSE(floor->enabled());
    r.frame();
    EXPECT_EQ(drawsOf(r, "left"), (Draws{{-3.25f, 1}, {-1.25f, 0}}));
    EXPECT_EQ(drawsOf(r, "right"), (Draws{{1.25f, 0}, {3.25f, 0}}));
    std::size_t triangles = 0;
    for (const eng::DrawItem& it : r.passes.back().items)
        if (it.material == floor->sharedMaterial().get() || it.material == right.get())
            triangles += it.mesh->submeshes()[it.submesh].count / 3;
    EXPECT_EQ(triangles, 32u);
}

TEST(Cells, LightsOfUnseenRoomsAreLeftOut) {
    Rooms r;
    r.camera("cam", {0, 0, 0})->farClipPlane = 100;
    r.light(eng::Light::Type::Point, {0, 1, 1}, 1, 3);    // in A
    r.light(eng::Light::Type::Point, {0, 1, 13}, 1, 2);   // in C, reaching only C
    r.light(eng::Light::Type::Point, {0, 1, -40}, 1, 2);  // behind the camera
    r.frame();
    EXPECT_EQ(r.passes.back().pass.lights.size(), 1u);
    EXPECT_EQ(r.rs->stats().lights, 1);
}

TEST(Cells, APassClippedToPartOfTheScreenSeesOnlyThroughIt) {
    Rooms r;
    eng::Camera* cam = r.camera("cam", {0, 0, 0});
    cam->farClipPlane = 100;
    cam->clipRect = {0, 0, 0.2f, 1};  // the left fifth: the doorway into B is not in it
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inA", "outside"}));
    const eng::Vec4 s = r.passes.back().pass.scissor;
    EXPECT_EQ(s.x, 0);
    EXPECT_NEAR(s.z, eng::Screen::width() * 0.2f, 1.0f);
}

}  // namespace

namespace {

TEST(Cells, StaticRenderersOfARoomSharingAMaterialBecomeOneDraw) {
    Rooms r;
    r.camera("cam", {0, 0, 0})->farClipPlane = 100;
    auto shared = std::make_shared<eng::Material>();
    shared->name = "wall";
    std::vector<eng::MeshRenderer*> walls;
    for (float x : {-2.0f, 2.0f}) {
        eng::MeshRenderer* w = r.box("wallPart", {x, 0, 2.5f});
        w->gameObject().isStatic = true;
        w->setSharedMaterial(shared);
        walls.push_back(w);
    }
    eng::MeshRenderer* moving = r.box("moving", {0, 1, 2.5f});
    moving->setSharedMaterial(shared);  // not static: stays on its own
    r.frame();
    const int before = r.rs->stats().drawCalls;
    EXPECT_EQ(r.rs->mergeStaticGeometry(), 1);
    EXPECT_FALSE(walls[0]->enabled());
    EXPECT_TRUE(moving->enabled());
    r.frame();
    EXPECT_EQ(r.rs->stats().drawCalls, before - 1);
    EXPECT_EQ(r.rs->stats().triangles, 12u * 6) << "the same triangles, in fewer draws";
}

}  // namespace

namespace {

eng::MeshRenderer* rendererOf(const char* name) {
    return eng::GameObject::find(name)->getComponent<eng::MeshRenderer>();
}

TEST(CellLists, APassLooksOnlyAtTheRenderersOfTheRoomsItSees) {
    Rooms r;
    eng::Camera* cam = r.camera("cam", {0, 0, 0});
    cam->farClipPlane = 100;
    r.frame();
    ASSERT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inB", "outside"}));
    EXPECT_EQ(r.rs->stats().renderersVisited, 3) << "C's renderer is not even looked at";
    EXPECT_EQ(rendererOf("inC")->lastRenderedFrame(), 0u);

    // Outside every room there are no lists to choose from: every renderer is looked at.
    cam->transform().setPosition({0, 0, -10});
    r.frame();
    EXPECT_EQ(r.rs->stats().renderersVisited, 4);
}

TEST(CellLists, ARendererThatMovesIsDrawnFromItsNewRoom) {
    Rooms r;
    eng::Camera* cam = r.camera("cam", {0, 0, 0});
    cam->farClipPlane = 100;
    r.frame();

    rendererOf("inC")->transform().setPosition({0.5f, 0, 7});  // C -> B
    rendererOf("inB")->transform().setPosition({0, 0, 13});    // B -> C
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inC", "outside"}));
    EXPECT_EQ(r.rs->stats().renderersVisited, 3);

    // Carried by a parent: the parent's move moves it between the lists.
    auto* cart = r.world.createGameObject("cart");
    cart->transform().setPosition({0, 0, 13});
    r.box("onCart", {0, 0, 13})->transform().setParent(&cart->transform());
    r.frame();
    ASSERT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inC", "outside"}));
    cart->transform().setPosition({-1, 0, 1});
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inC", "onCart", "outside"}));

    // Moved while switched off, it is filed where it is when it comes back.
    eng::MeshRenderer* inB = rendererOf("inB");
    inB->setEnabled(false);
    inB->transform().setPosition({1, 0, 1});
    r.frame();
    inB->setEnabled(true);
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inA", "inB", "inC", "onCart", "outside"}));
}

TEST(CellLists, RenderersAndRoomsThatGoLeaveTheLists) {
    Rooms r;
    eng::Camera* cam = r.camera("cam", {0, 0, 0});
    cam->farClipPlane = 100;
    r.box("alsoInB", {1, 0, 7});
    r.frame();
    ASSERT_EQ(r.rs->stats().renderersVisited, 4);

    rendererOf("inB")->setEnabled(false);
    eng::GameObject::find("inA")->setActive(false);
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"alsoInB", "outside"}));
    EXPECT_EQ(r.rs->stats().renderersVisited, 2);

    // Destroyed renderers (an enabled one and a switched-off one) and a destroyed room: what
    // lay in that room lies in none now and is drawn wherever the camera stands.
    r.world.destroy(eng::GameObject::find("alsoInB"));
    r.world.destroy(eng::GameObject::find("inB"));
    r.world.destroy(eng::GameObject::find("C"));
    r.frame();  // destroyed at its end
    r.frame();
    EXPECT_EQ(r.drawn(), (std::vector<std::string>{"inC", "outside"}));
    cam->transform().setPosition({0, 0, 1});
    cam->transform().setRotation(eng::math::euler(0, 180, 0));
    r.frame();
    EXPECT_EQ(r.rs->stats().renderersVisited, 2) << "inC is in the outside list now";
}

TEST(CellLists, SameMaterialBlocksOfTwoPiecesDrawAsOne) {
    for (const bool lampOnOne : {false, true}) {
        SCOPED_TRACE(lampOnOne ? "a lamp reaches one piece's end" : "lit alike");
        Rooms r;
        auto left = std::make_shared<eng::Material>(), right = std::make_shared<eng::Material>();
        left->name = "left";
        right->name = "right";
        // Two floor strips in B, half a metre apart: the same blocks.
        for (float z : {5.5f, 6.5f}) {
            eng::MeshRenderer* piece = r.box("strip", {0, 1.25f, z});
            piece->setMesh(twoMaterialStrip());
            piece->setSharedMaterials({left, right});
            piece->gameObject().isStatic = true;
        }
        if (lampOnOne) r.light(eng::Light::Type::Point, {-3.75f, 1.5f, 6.6f}, 1, 0.4f);
        eng::Camera* cam = r.camera("cam", {0, 3.5f, 3.2f});
        cam->transform().setRotation(eng::math::euler(30, 0, 0));
        cam->farClipPlane = 100;
        r.frame();
        EXPECT_EQ(r.rs->mergeStaticGeometry(), 1);
        r.frame();
        // Per block, one draw of each material; where the lamp lights only one piece's end,
        // that block keeps a draw of each piece so the other does not pay for the lamp.
        const Draws leftDraws = drawsOf(r, "left");
        EXPECT_EQ(leftDraws, lampOnOne ? (Draws{{-3.25f, 0}, {-3.25f, 1}, {-1.25f, 0}})
                                       : (Draws{{-3.25f, 0}, {-1.25f, 0}}));
        EXPECT_EQ(drawsOf(r, "right"), (Draws{{1.25f, 0}, {3.25f, 0}}));
        std::size_t triangles = 0;
        for (const eng::DrawItem& it : r.passes.back().items)
            if (it.material == left.get() || it.material == right.get())
                triangles += it.mesh->submeshes()[it.submesh].count / 3;
        EXPECT_EQ(triangles, 64u) << "the same triangles, in fewer draws";
    }
}

}  // namespace
