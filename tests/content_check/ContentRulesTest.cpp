// The content rules beyond loading, over every scene as loaded (templates and overrides
// applied), and each rule shown to catch the fault it is for.

#include <gtest/gtest.h>

#include <filesystem>

#include "content_check/ContentRules.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameSettings.h"
#include "game/interaction/ActionOnTouchChangeState.h"
#include "game/interaction/TouchListener.h"
#include "game/props/MovePropSkinComponent.h"
#include "support/GameWorld.h"

namespace fs = std::filesystem;

TEST(ContentRules, EverySceneKeepsThem) {
    test::registerAllTypes();
    int scenes = 0;
    for (const auto& e : fs::directory_iterator(eng::ContentPaths::scenes())) {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        eng::World world;
        test::startHeadlessGame(world, 0);
        ASSERT_NE(eng::SceneManager::instance().loadNow(name), nullptr);
        world.frame(1.0 / 60.0);
        const auto rules = contentcheck::ContentRules::forSpace(gh::GameSettings::currGameSpace);
        for (const auto& p : contentcheck::checkObjects(world.objects(), rules))
            ADD_FAILURE() << "content/scenes/" << name << ".json: " << p;
        ++scenes;
    }
    EXPECT_GT(scenes, 0);
}

TEST(ContentRules, EachCatchesItsPlantedFault) {
    test::registerAllTypes();
    const auto rules = contentcheck::ContentRules::forSpace(0);
    struct Case {
        const char* fault;
        std::function<void(eng::World&)> plant;
        const char* expected;
    };
    // A sound door on state 0 (doorStete1: values 1..3), then one fault planted beside it.
    auto door = [](eng::World& w, const std::string& name) {
        auto* go = w.createGameObject(name);
        go->addComponent<eng::BoxCollider>();
        go->addComponent<gh::TouchListener>()->actionID = 0;
        auto* a = go->addComponent<gh::ActionOnTouchChangeState>();
        a->currtState = 1;
        a->targetState = 2;
        return go;
    };
    const std::vector<Case> cases = {
        {"misspelt tag", [&](eng::World& w) { w.createGameObject("floor")->tag = "floorDerv"; },
         "object \"floor\": tag \"floorDerv\" is not in content/tags.json"},
        {"touch target without a collider",
         [&](eng::World& w) { w.createGameObject("lid")->addComponent<gh::TouchListener>(); },
         "object \"lid\": a touch target with no collider"},
        {"two touch targets of one name", [&](eng::World& w) { door(w, "doorA"); },
         "touch target name \"doorA\" is used 2 times"},
        {"action value outside the catalogue",
         [&](eng::World& w) {
             door(w, "doorB")->getComponent<gh::ActionOnTouchChangeState>()->targetState = 7;
         },
         "object \"doorB\": action target value 7 is not a value of state 0"},
        {"prop value outside the catalogue",
         [&](eng::World& w) {
             auto* m = w.createGameObject("hinge")->addComponent<gh::MovePropSkinComponent>();
             m->actionIdnew = 21;  // alwaysYES: only value 1
             m->stateValue.resize(1);
             m->stateValue[0].value = 2;
         },
         "object \"hinge\": prop value 2 is not a value of state 21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        eng::World world;
        test::startHeadlessGame(world, 0);
        door(world, "doorA");
        EXPECT_TRUE(contentcheck::checkObjects(world.objects(), rules).empty());
        c.plant(world);
        const auto problems = contentcheck::checkObjects(world.objects(), rules);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}

TEST(ContentRules, TheHouseHasEveryObjectItsCodeLooksUpByName) {
    test::registerAllTypes();
    eng::World world;
    test::startHeadlessGame(world, 0);
    ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
    world.frame(1.0 / 60.0);
    for (const char* n :
         {"VC_container", "heroFpsCapsule", "startSpawnPointGO", "cameraK1SpawnPointGO",
          "zaKartinoySpawnPointGO", "sundukSpawnPointGO", "finalDevkaTalkPointGO",
          "finalWakeUpPointGO", "kosmosTrigger1", "kosmosTrigger2", "kosmosTrigger3"})
        EXPECT_NE(eng::GameObject::find(n), nullptr) << n;
}
