/*
 * Loads physics settings from JSON the way the game's content does, and checks both the good
 * values and the error messages. One test builds objects from a template held in memory; the
 * others read layer files through ContentPaths. Layer names, the collision matrix and the content
 * paths are shared by the whole process, so the layer tests put back what they change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentPaths.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "support/Recorder.h"

using namespace eng;

TEST(PhysicsContent, ScenesCreateBodiesAndCollidersWithTheirFields) {
    // Comes before instantiate, which has to turn the type names in the JSON into components.
    registerPhysicsTypes();
    World w;
    Template t;
    // No such file is opened here, as the parsed root is set directly. The name is there for error
    // messages, checked further down.
    t.file = "hero.json";
    t.root = Json::parse(R"({
      "name": "hero", "position": [0, 3, 0],
      "components": [
        {"type": "Rigidbody", "mass": 70, "drag": 0.5, "useGravity": false, "freezeRotation": true},
        {"type": "CapsuleCollider", "center": [0, 0.4, 0], "height": 1.8, "radius": 0.3, "direction": 1}
      ],
      "children": [
        {"name": "feet", "components": [{"type": "BoxCollider", "size": [1, 0.1, 1], "isTrigger": true}]},
        {"name": "sign", "position": [0, 0, 3],
         "components": [{"type": "MeshCollider", "mesh": "quad"}]}
      ]
    })");
    GameObject* hero = instantiate(t);
    ASSERT_TRUE(hero);
    auto* rb = hero->getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 70);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_TRUE(rb->freezeRotation());
    auto* cap = hero->getComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(cap->height(), 1.8f);
    EXPECT_EQ(cap->center(), Vec3(0, 0.4f, 0));
    // The collider comes after the Rigidbody in the same object; the feet below belong to a child,
    // yet both attach to this one body.
    EXPECT_EQ(cap->attachedRigidbody(), rb);
    auto* feet = hero->transform().find("feet")->gameObject().getComponent<BoxCollider>();
    EXPECT_TRUE(feet->isTrigger());
    EXPECT_EQ(feet->attachedRigidbody(), rb) << "triggers ride along";
    test::runFrames(w, 30);
    // Half a second has passed, in which a falling body would drop far more than the tolerance.
    EXPECT_NEAR(hero->transform().position().y, 3.0f, 1e-5f) << "no gravity";
    EXPECT_TRUE(Physics::raycast(Vec3{0, 3, -1}, Vec3{0, 0, 1}, 5, Layers::defaultRaycastMask(),
                                 QueryTriggers::Ignore))
        << "quad seen from the front";

    // Text where a number belongs makes the whole instantiate fail; no object with a default
    // height is returned.
    t.root = Json::parse(
        R"({"name": "x", "components": [{"type": "CapsuleCollider", "height": "tall"}]})");
    log::Capture cap2;
    EXPECT_FALSE(instantiate(t));
    EXPECT_TRUE(cap2.contains("hero.json")) << "the error names the file";
    EXPECT_TRUE(cap2.contains("height"));
}

TEST(PhysicsContent, LayerFileNamesLayersAndReportsBadEntries) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("gh_layers_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before it is loaded.
        std::ofstream(dir / "layers.json") << R"({
          "layers": {"8": "hero", "9": "ignoreNavMesh", "3": "mine", "x": "bad", "13": ""},
          "ignoreCollisions": [["hero", "ignoreNavMesh"], ["hero", "nowhere"]]
        })";
    }
    const fs::path keepContent = ContentPaths::content(), keepAssets = ContentPaths::assets();
    // Only the content path is swapped for the test directory; the assets path stays.
    ContentPaths::set(dir, keepAssets);
    log::Capture cap;
    // False because some entries are bad, yet the good ones are applied, as the next checks show.
    // Bad entries do not stop the load.
    EXPECT_FALSE(loadLayerSettings());
    ContentPaths::set(keepContent, keepAssets);
    EXPECT_EQ(Layers::nameToLayer("hero"), 8);
    EXPECT_EQ(Layers::nameToLayer("ignoreNavMesh"), 9);
    EXPECT_EQ(Layers::nameToLayer("mine"), -1) << "the engine's own layers stay";
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(8, 9));
    // The three are "3", which belongs to the engine, "x", which is no number, and "13" with its
    // empty name.
    EXPECT_EQ(cap.count("layers.json: field 'layers'"), 3u);
    // The index counts from 0, so this is the second pair, where "nowhere" names no layer.
    EXPECT_TRUE(cap.contains("ignoreCollisions[1]"));

    std::ofstream(dir / "layers.json") << "{ not json";
    ContentPaths::set(dir, keepAssets);
    // A file that does not parse at all must also end in false and a message.
    EXPECT_FALSE(loadLayerSettings());
    ContentPaths::set(keepContent, keepAssets);
    EXPECT_TRUE(cap.contains("not a JSON object"));
    fs::remove_all(dir);
    // Takes back layers 8 and 9 and their ignored pair, so that later tests meet the defaults.
    Physics::resetLayerCollisions();
    Layers::resetToDefaults();
}

TEST(PhysicsContent, TheGamesLayerFileLoadsCleanly) {
    log::Capture cap;
    EXPECT_TRUE(loadLayerSettings());
    for (const char* n :
         {"hero", "ignoreNavMesh", "heroPortalActivateCollider", "ignoreShkafCamera", "Enemy"})
        EXPECT_GE(Layers::nameToLayer(n), 8) << n;
    Layers::resetToDefaults();
    Physics::resetLayerCollisions();
}
