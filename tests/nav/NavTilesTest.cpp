// Navigation at the scale of a whole house: a layout far wider than one tile bakes in tiles,
// paths cross tile seams, and the tiled mesh survives a save and load.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "support/Recorder.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// An upward-facing floor rectangle at height y.
void floorRect(NavGeometry& g, float x0, float z0, float x1, float z1, float y = 0) {
    const int b = static_cast<int>(g.vertices.size());
    g.vertices.insert(g.vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
    // (b-a)x(c-a) points up: a, c, b order for +y with these corners.
    g.indices.insert(g.indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
}

float length(const std::vector<Vec3>& c) {
    float l = 0;
    for (std::size_t i = 1; i < c.size(); ++i) l += glm::length(c[i] - c[i - 1]);
    return l;
}

// Two rooms 480 m apart joined by a long corridor, and an island nothing leads to.
NavGeometry houseLayout() {
    NavGeometry g;
    floorRect(g, 0, 0, 20, 20);
    floorRect(g, 480, 0, 500, 20);
    floorRect(g, 20, 9, 480, 11);
    floorRect(g, 240, 200, 260, 220);
    return g;
}

}  // namespace

TEST(NavTiles, AHouseWideLayoutBakesInTilesAndPathsCrossThem) {
    std::string error;
    auto mesh = NavMesh::bake(houseLayout(), NavBakeSettings{}, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_GT(mesh->tileCount(), 10);

    std::vector<Vec3> corners;
    bool complete = false;
    ASSERT_TRUE(mesh->calculatePath({5, 0, 10}, {495, 0, 10}, corners, &complete));
    EXPECT_TRUE(complete);
    EXPECT_NEAR(length(corners), 490, 2);

    ASSERT_TRUE(mesh->calculatePath({5, 0, 10}, {250, 0, 210}, corners, &complete));
    EXPECT_FALSE(complete) << "a path to the island nothing leads to";

    test::TempDir dir;
    const auto file = dir.path() / "house.navmesh";
    ASSERT_TRUE(mesh->save(file, error)) << error;
    auto loaded = NavMesh::load(file, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->tileCount(), mesh->tileCount());
    EXPECT_EQ(loaded->polygonCount(), mesh->polygonCount());
    ASSERT_TRUE(loaded->calculatePath({5, 0, 10}, {495, 0, 10}, corners, &complete));
    EXPECT_TRUE(complete);

    // A file cut short is refused, not half-loaded.
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size - 100);
    EXPECT_FALSE(NavMesh::load(file, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST(NavTiles, LinksJoinWhatWalkingCannotAndAgentsCrossThem) {
    NavGeometry g;
    floorRect(g, 0, 0, 10, 10);
    floorRect(g, 12, 0, 22, 10);  // a 2 m gap between the two floors
    std::string error;
    auto apart = NavMesh::bake(g, NavBakeSettings{}, error);
    ASSERT_TRUE(apart) << error;
    std::vector<Vec3> corners;
    bool complete = true;
    apart->calculatePath({5, 0, 5}, {17, 0, 5}, corners, &complete);
    EXPECT_FALSE(complete);

    g.links.push_back({{9.6f, 0, 5}, {12.4f, 0, 5}, 0.5f, true});
    auto linked = NavMesh::bake(g, NavBakeSettings{}, error);
    ASSERT_TRUE(linked) << error;
    ASSERT_TRUE(linked->calculatePath({5, 0, 5}, {17, 0, 5}, corners, &complete));
    EXPECT_TRUE(complete);
    ASSERT_TRUE(linked->calculatePath({17, 0, 5}, {5, 0, 5}, corners, &complete));
    EXPECT_TRUE(complete) << "both ways";

    // In a scene: the link is a component, and an agent walks to it, crosses and walks on.
    World world;
    NavSystem& nav = world.requireSystem<NavSystem>();
    for (float x : {5.0f, 17.0f}) {
        GameObject* floor = world.createGameObject("floor");
        floor->transform().setPosition({x, -0.5f, 5});
        floor->addComponent<BoxCollider>()->setSize({10, 1, 10});
    }
    GameObject* end = world.createGameObject("linkEnd");
    end->transform().setPosition({12.4f, 0, 5});
    GameObject* start = world.createGameObject("link");
    start->transform().setPosition({9.6f, 0, 5});
    start->addComponent<NavMeshLink>()->endPoint = &end->transform();
    ASSERT_TRUE(nav.bake(NavBakeSettings{}));
    GameObject* walker = world.createGameObject("walker");
    walker->transform().setPosition({5, 0, 5});
    auto* agent = walker->addComponent<NavMeshAgent>();
    test::runFrames(world, 2);
    ASSERT_TRUE(agent->setDestination({17, 0, 5}));
    bool crossed = false;
    for (int i = 0; i < 60 * 8; ++i) {
        test::runFrames(world, 1);
        crossed = crossed || agent->isOnOffMeshLink();
    }
    EXPECT_TRUE(crossed);
    EXPECT_NEAR(walker->transform().position().x, 17, 0.3f);
}
