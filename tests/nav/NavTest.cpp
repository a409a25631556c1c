/*
 * Checks baking, path finding, agent movement and mesh files on small floors made of box
 * colliders. The fixture tests place boxes, bake, and then ask for paths or move an agent frame by
 * frame; a bake sees the colliders as they are at that moment, so a later change needs another
 * bake. The scene test writes scenes into a temporary content directory and checks whether the
 * mesh comes from the scene or from the baked file next to it. Layer names and content paths
 * outlive a single test, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentPaths.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "support/Recorder.h"

using namespace eng;

namespace {

// nav refers to a system inside world, so world has to be declared first: members are built in the
// order of their declaration.
struct NavFixture : ::testing::Test {
    World world;
    NavSystem& nav = world.requireSystem<NavSystem>();

    // pos is the centre of the box, so a floor 1 high placed at y = -0.5 has its top at y = 0, the
    // height the agents are checked against.
    GameObject* box(const std::string& name, Vec3 pos, Vec3 size) {
        GameObject* go = world.createGameObject(name);
        go->transform().setPosition(pos);
        go->addComponent<BoxCollider>()->setSize(size);
        return go;
    }
    // A 20 x 20 floor with a wall across the middle that leaves a way round at both ends.
    void floorWithWall() {
        box("floor", {0, -0.5f, 0}, {20, 1, 20});
        // The wall reaches from z = -7 to 7 and the floor from -10 to 10, which leaves 3 m at each
        // end before the agent's radius is taken off.
        box("wall", {0, 1, 0}, {1, 2, 14});
    }
    NavMeshAgent* agent(Vec3 at) {
        GameObject* go = world.createGameObject("agent");
        go->transform().setPosition(at);
        go->addComponent<CapsuleCollider>();  // its own body is not ground
        return go->addComponent<NavMeshAgent>();
    }
};

}  // namespace

// Sends an agent from one side of the wall to the other and checks the way it takes on each frame,
// then how and where it comes to rest.
TEST_F(NavFixture, AgentWalksAroundAWallAndStopsWithinItsStoppingDistance) {
    floorWithWall();
    ASSERT_TRUE(nav.bake(NavBakeSettings{}));
    NavMeshAgent* a = agent({-5, 0, 0});
    a->speed = 3;
    a->stoppingDistance = 0.5f;
    const Vec3 goal{5, 0, 0};
    ASSERT_TRUE(a->setDestination(goal));
    EXPECT_TRUE(a->hasPath());
    // The shortest way round the wall's corners is 2 * sqrt(4.5^2 + 7^2) + 1, about 17.6 m, so 14
    // leaves room while still ruling out a path through the wall.
    EXPECT_GT(a->remainingDistance(), 14.0f) << "the way round is longer than the 10 straight";

    float walked = 0, lowest = 1e9f;
    Vec3 last = a->transform().position();
    // 720 frames are 12 s; at 3 m/s that is up to 36 m, about twice the way round, so the agent
    // has time to arrive and settle.
    for (int i = 0; i < 60 * 12; ++i) {
        world.frame(1.0 / 60);
        const Vec3 p = a->transform().position();
        walked += glm::length(p - last);
        last = p;
        lowest = std::min(lowest, p.y);
        // Never through the wall (half thickness 0.5 plus the agent's radius).
        ASSERT_FALSE(std::abs(p.x) < 0.8f && std::abs(p.z) < 7.0f) << "at " << p.x << " " << p.z;
    }
    const Vec3 p = a->transform().position();
    // The height is left out of the distance, so only the place on the floor counts against the
    // stopping distance.
    const float d = glm::length(Vec3(p.x - goal.x, 0, p.z - goal.z));
    EXPECT_LE(d, 0.5f + 0.05f);
    EXPECT_GE(d, 0.3f) << "it stopped at the stopping distance, not on the point";
    EXPECT_GT(walked, 14.0f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f) << "on the floor itself, not on the mesh above it";
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    // The remaining distance does not have to fall to 0: the agent rests about 0.5 m short, and
    // code that waits for arrival has to compare with stoppingDistance plus a margin.
    EXPECT_LT(a->remainingDistance(), a->stoppingDistance + 0.2f) << "what the creature tests";
}

// A destination near the mesh is moved onto it and accepted; one with no mesh near is refused with
// false, so callers have to look at the result.
TEST_F(NavFixture, DestinationsOffTheMeshSnapToTheNearestPoint) {
    floorWithWall();
    ASSERT_TRUE(nav.bake(NavBakeSettings{}));
    NavMeshAgent* a = agent({-5, 0, 0});
    ASSERT_TRUE(a->setDestination({-5, 4, 3}));  // in the air above the floor
    EXPECT_NEAR(a->destination().y, 0.0f, 0.15f);
    EXPECT_NEAR(a->destination().z, 3.0f, 0.01f);
    ASSERT_TRUE(a->setDestination({-3, 0, 30}));  // beyond the edge of the floor
    // The floor ends at z = 10 and the mesh stops short of it; the tolerance allows 9.2 to 9.7.
    EXPECT_NEAR(a->destination().z, 9.45f, 0.25f) << "the edge, less about the agent's radius";
    EXPECT_FALSE(a->setDestination({500, 0, 0})) << "nothing near";

    std::vector<Vec3> corners;
    bool complete = false;
    ASSERT_TRUE(nav.navMesh()->calculatePath({-5, 0, 0}, {5, 0, 0}, corners, &complete));
    EXPECT_TRUE(complete);
    // The list holds the start and the end too, so a path round the wall has at least 3 points and
    // a straight one has 2.
    EXPECT_GE(corners.size(), 3u) << "a corner at the end of the wall";
}

// Covers the ways the game handles an agent besides sending it somewhere: slowing it almost to a
// halt, moving its transform directly, warping it and stopping it.
TEST_F(NavFixture, TheGameMovingTheAgentAndSlowAgents) {
    floorWithWall();
    ASSERT_TRUE(nav.bake(NavBakeSettings{}));
    NavMeshAgent* a = agent({-5, 0, -8});
    a->speed = 0.01f;  // the standing creature: never stopped, only slowed
    ASSERT_TRUE(a->setDestination({-5, 0, 8}));
    test::runFrames(world, 60);
    // 60 frames are one second, so at 0.01 m/s the agent has crept 0.01 m; the tolerance of 0.003
    // tells this from standing still.
    EXPECT_NEAR(a->transform().position().z, -8 + 0.01f, 0.003f);
    // Written to the transform, not through the agent: the agent must take up the new place, keep
    // its path and not jump back.
    a->transform().setPosition({-2, 0, 5});
    test::runFrames(world, 2);
    EXPECT_NEAR(a->transform().position().x, -2, 0.01f) << "it goes on from where it was put";
    EXPECT_NEAR(a->transform().position().z, 5, 0.01f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_TRUE(a->warp({6, 0, 6}));
    EXPECT_NEAR(a->transform().position().x, 6, 0.01f);
    // The speed goes back to 3 so that only the stop flag can hold the agent; 30 frames would
    // otherwise carry it up to 1.5 m.
    a->setIsStopped(true);
    a->speed = 3;
    test::runFrames(world, 30);
    EXPECT_NEAR(a->transform().position().x, 6, 0.01f) << "stopped";
}

// The door, the zone and the crate each span the whole 10 m of the floor, so any one of them taken
// into the bake would cut it in two and show in the path.
TEST_F(NavFixture, BakingLeavesOutIgnoredLayersTriggersAndBodies) {
    Layers::define(9, "ignoreNavMesh");
    box("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* door = box("door", {0, 1, 0}, {1, 2, 10});
    door->layer = 9;
    GameObject* zone = box("zone", {0, 1, 0}, {1, 2, 10});
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    GameObject* crate = box("crate", {0, 1, 0}, {1, 2, 10});
    crate->addComponent<Rigidbody>()->setIsKinematic(true);
    ASSERT_TRUE(nav.bake(NavBakeSettings{}));
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav.navMesh()->calculatePath({-4, 0, 0}, {4, 0, 0}, corners));
    // Two points are just the start and the end, so nothing stood in the way.
    EXPECT_EQ(corners.size(), 2u) << "straight across where the door stands";
    // Only the door's layer changes before the second bake; the trigger and the kinematic body
    // stay as they were, so the cut is due to the door alone.
    door->layer = 0;
    ASSERT_TRUE(nav.bake(NavBakeSettings{}));
    // Starts as true, so the check below passes only if calculatePath itself wrote false.
    bool complete = true;
    nav.navMesh()->calculatePath({-4, 0, 0}, {4, 0, 0}, corners, &complete);
    EXPECT_FALSE(complete) << "the door now cuts the floor in two";
    // Layer names are shared by the whole process, so the name is cleared for the tests that run
    // after this one.
    Layers::define(9, "");
}

// With no colliders the bake returns false and navMesh() is null, so code that reads the mesh must
// check it first. An agent in such a world refuses destinations and stays put over the frames.
TEST_F(NavFixture, NothingToWalkOnGivesNoMeshAndAgentsWait) {
    EXPECT_FALSE(nav.bake(NavBakeSettings{}));
    EXPECT_EQ(nav.navMesh(), nullptr);
    NavMeshAgent* a = agent({0, 0, 0});
    EXPECT_FALSE(a->setDestination({1, 0, 1}));
    test::runFrames(world, 3);
    EXPECT_EQ(a->transform().position(), Vec3(0, 0, 0));
}

TEST_F(NavFixture, SavedMeshesLoadBackAndDamagedOnesAreRefused) {
    floorWithWall();
    ASSERT_TRUE(nav.bake(NavBakeSettings{}));
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time from writing to the
    // same file.
    const fs::path f =
        fs::temp_directory_path() / ("gh_nav_" + std::to_string(::getpid()) + ".navmesh");
    std::string error;
    ASSERT_TRUE(nav.navMesh()->save(f, error)) << error;
    auto back = NavMesh::load(f, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->polygonCount(), nav.navMesh()->polygonCount());
    std::vector<Vec3> a, b;
    nav.navMesh()->calculatePath({-5, 0, 0}, {5, 0, 0}, a);
    back->calculatePath({-5, 0, 0}, {5, 0, 0}, b);
    // The corners are compared exactly, so the loaded mesh must give the same path to the last
    // bit, not just a similar one.
    EXPECT_EQ(a, b);

    const auto size = fs::file_size(f);
    {
        // Opening with in and out together keeps the contents; out alone would empty the file, and
        // this would no longer test one changed byte in a file of full length.
        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(static_cast<std::streamoff>(size / 2));
        io.put('\x5a');
    }
    EXPECT_FALSE(NavMesh::load(f, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // Cut to 20 bytes, the file is refused with a different message than the one with a changed
    // byte, so a caller can tell the two cases apart.
    fs::resize_file(f, 20);
    EXPECT_FALSE(NavMesh::load(f, error));
    EXPECT_NE(error.find("not a navigation mesh"), std::string::npos) << error;
    fs::remove(f);
    // A file that is not there is a plain failure as well, not an exception.
    EXPECT_FALSE(NavMesh::load(f, error));
}

// A scene bakes its mesh before its first frame, or takes the baked file next to it when that
// file is newer; a damaged file is reported and the scene is baked instead.
TEST(NavScenes, LoadedScenesGetTheirMesh) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gh_navscene_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // Both paths are kept because ContentPaths::set takes them together; only the content path is
    // pointed at the temporary directory, and the pair is restored at the end.
    const auto keepContent = ContentPaths::content(), keepAssets = ContentPaths::assets();
    ContentPaths::set(dir, keepAssets);
    registerPhysicsTypes();
    registerNavTypes();
    // The stream is a temporary that closes at the end of the statement, so the scene is fully on
    // disk before it is loaded.
    std::ofstream(dir / "scenes" / "Walk.json") << R"({
      "settings": {"navigation": {"agentRadius": 0.3}},
      "objects": [
        {"name": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "walker", "position": [-3, 0, 0], "components": [{"type": "NavMeshAgent", "speed": 2}]}
      ]})";
    std::ofstream(dir / "scenes" / "Small.json") << R"({
      "objects": [
        {"name": "floor", "components": [{"type": "BoxCollider", "size": [3, 1, 3]}]}
      ]})";
    std::ofstream(dir / "scenes" / "NoNav.json") << R"({
      "settings": {"navigation": false},
      "objects": [{"name": "floor", "components": [{"type": "BoxCollider", "size": [3, 1, 3]}]}]})";
    {
        // The world lives in its own scope and is gone before the content paths are restored and
        // the directory is removed.
        World w;
        NavSystem& nav = w.requireSystem<NavSystem>();
        ASSERT_TRUE(SceneManager::instance().loadNow("Small"));
        ASSERT_TRUE(nav.navMesh());
        const int smallPolys = nav.navMesh()->polygonCount();
        std::string error;
        // Saves the mesh of Small under the name of Walk on purpose: the two floors differ in
        // size, so the mesh in use shows where it came from.
        ASSERT_TRUE(nav.navMesh()->save(NavSystem::bakedFile("Walk"), error)) << error;

        // The file next to Walk is newer than Walk.json, so it is used as it is.
        ASSERT_TRUE(SceneManager::instance().loadNow("Walk"));
        ASSERT_TRUE(nav.navMesh());
        EXPECT_EQ(nav.navMesh()->polygonCount(), smallPolys);
        Vec3 p;
        // The small floor reaches 1.5 m from the centre, so a search of 0.5 m around (4, 4) finds
        // nothing; Walk's own floor reaches 5 m and would be found.
        EXPECT_FALSE(nav.navMesh()->samplePosition({4, 0, 4}, 0.5f, p)) << "the small floor's mesh";

        // Walk.json edited since: baked again from the scene.
        fs::last_write_time(
            dir / "scenes" / "Walk.json",
            fs::last_write_time(NavSystem::bakedFile("Walk")) + std::chrono::seconds(5));
        // The scene file was dated 5 s after the baked one, which makes it clearly newer even
        // where file times are coarse, without the test having to sleep.
        ASSERT_TRUE(SceneManager::instance().loadNow("Walk"));
        EXPECT_TRUE(nav.navMesh()->samplePosition({4, 0, 4}, 0.5f, p));
        EXPECT_FLOAT_EQ(nav.navMesh()->settings().agentRadius, 0.3f) << "from the scene's settings";
        auto* walker = GameObject::find("walker")->getComponent<NavMeshAgent>();
        ASSERT_TRUE(walker->setDestination({3, 0, 0}));
        // 240 frames are 4 s; at 2 m/s that is up to 8 m for a way of 6 m from x = -3 to 3.
        test::runFrames(w, 240);
        EXPECT_NEAR(walker->transform().position().x, 3, 0.05f);

        // A damaged file newer than its scene: one error line, and the scene is baked.
        std::ofstream(NavSystem::bakedFile("Small"), std::ios::binary) << "GHNAVMSH garbage";
        // The capture has to start before the load, as the message is logged while the scene
        // loads.
        log::Capture cap;
        ASSERT_TRUE(SceneManager::instance().loadNow("Small"));
        ASSERT_TRUE(nav.navMesh());
        // The same count as the first bake of Small shows that the mesh was made from the scene
        // again, not left over from Walk.
        EXPECT_EQ(nav.navMesh()->polygonCount(), smallPolys);
        EXPECT_TRUE(cap.contains("Small.navmesh is not a navigation mesh of this version; baking"));

        // Loaded after a scene that had a mesh, so this also checks that the old mesh is dropped
        // and not kept.
        ASSERT_TRUE(SceneManager::instance().loadNow("NoNav"));
        EXPECT_EQ(nav.navMesh(), nullptr);
    }
    ContentPaths::set(keepContent, keepAssets);
    fs::remove_all(dir);
}
