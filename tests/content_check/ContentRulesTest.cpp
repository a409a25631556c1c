// The content rules beyond loading, over every scene as loaded (templates and overrides
// applied), and each rule shown to catch the fault it is for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "content_check/ContentRules.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameSettings.h"
#include "game/creatures/DementorKillFrozeCollider.h"
#include "game/interaction/ActionOnTouchChangeState.h"
#include "game/interaction/TouchListener.h"
#include "game/inventory/Items.h"
#include "game/portals/Portal.h"
#include "game/props/ActivePropSkinComponent.h"
#include "game/props/AnimatorPropSkinComponent.h"
#include "game/props/ChangeGameStates.h"
#include "game/props/MonologNetotKeyNew.h"
#include "game/props/MonologOnTriggerScriptNew.h"
#include "game/props/MovePropSkinComponent.h"
#include "game/props/SoundOnConcreteStateNew.h"
#include "game/ui/HintDataNew.h"
#include "game/ui/TextChangeLanguageListener.h"
#include "support/GameWorld.h"

namespace fs = std::filesystem;

// Loads each scene file into a world of its own, takes the rules of the game space in force after
// loading, and checks the objects as they stand then. The JSON is read a second time only to add
// source lines to the messages.
TEST(ContentRules, EverySceneKeepsThem) {
    test::registerAllTypes();
    int scenes = 0;
    for (const auto& e : fs::directory_iterator(eng::ContentPaths::scenes())) {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        // A new world for each file, so that objects of one scene are not checked along with those
        // of the next.
        eng::World world;
        test::startHeadlessGame(world, 0);
        // As built, before the first frame: authoring props hand over to run-time ones then.
        ASSERT_NE(eng::SceneManager::instance().loadNow(name), nullptr);
        // Read after loadNow, so that a game space chosen by the scene while it loads is the one
        // whose rules apply.
        const auto rules = contentcheck::ContentRules::forSpace(gh::GameSettings::currGameSpace);
        std::ifstream in(e.path());
        // With the last argument false, text that is not JSON gives a discarded value instead of
        // an exception that would end the loop over the scenes.
        const auto sources = contentcheck::sourceLines(nlohmann::json::parse(in, nullptr, false));
        // ADD_FAILURE does not stop the test, so one run lists the problems of all scenes that
        // load.
        for (const auto& p : contentcheck::checkObjects(world.objects(), rules))
            ADD_FAILURE() << "content/scenes/" << name
                          << ".json: " << contentcheck::withSource(p, sources);
        ++scenes;
    }
    // Without this the test would pass on a directory that holds no .json file, having checked
    // nothing.
    EXPECT_GT(scenes, 0);
}

// Each case starts from a world that passes, adds one fault and expects exactly one problem. So a
// rule that misses its fault fails the test, and so does one that reports a sound object or
// reports the same fault twice.
TEST(ContentRules, EachCatchesItsPlantedFault) {
    test::registerAllTypes();
    const auto rules = contentcheck::ContentRules::forSpace(0);
    // `expected` is looked for as a part of the problem line, so a case may give only its
    // beginning, as the interface row case does.
    struct Case {
        const char* fault;
        std::function<void(eng::World&)> plant;
        const char* expected;
    };
    // A sound door on state 0 (doorStete1: values 1..3), then one fault planted beside it.
    auto door = [](eng::World& w, const std::string& name) {
        auto* go = w.createGameObject(name);
        go->addComponent<eng::BoxCollider>();
        // The listener makes the object a touch target, which is why the collider above has to be
        // on the same object: a target without one is a problem in itself.
        go->addComponent<gh::TouchListener>()->actionID = 0;
        auto* a = go->addComponent<gh::ActionOnTouchChangeState>();
        // Both values lie within 1..3, so a door gives no problem until a case overwrites one of
        // its fields.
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
             // The door is made sound first and one field is then spoilt: currtState stays 1, so
             // only the target value 7 falls outside 1..3.
             door(w, "doorB")->getComponent<gh::ActionOnTouchChangeState>()->targetState = 7;
         },
         "object \"doorB\": action target value 7 is not a value of state 0"},
        {"prop value outside the catalogue",
         [&](eng::World& w) {
             auto* m = w.createGameObject("hinge")->addComponent<gh::MovePropSkinComponent>();
             m->actionIdnew = 21;  // alwaysYES: only value 1
             // The list needs an entry before its value can be set; the single entry keeps the
             // result to a single problem.
             m->stateValue.resize(1);
             m->stateValue[0].value = 2;
         },
         "object \"hinge\": prop value 2 is not a value of state 21"},
        {"additional value outside the catalogue",
         [&](eng::World& w) {
             // The main action keeps its sound values 1 and 2 on state 0, so only the additional
             // pair, value 2 on state 21, is reported.
             auto* a = door(w, "doorC")->getComponent<gh::ActionOnTouchChangeState>();
             a->needAdditionalAction = true;
             a->actionIDAdd = 21;  // alwaysYES: only value 1
             a->targetStateAdd = 2;
         },
         "object \"doorC\": additional target value 2 is not a value of state 21"},
        {"touch action reports an unknown hint action",
         [&](eng::World& w) {
             // 7 is meant here as a hint action id, not a state value: the door's own states stay
             // sound.
             door(w, "doorD")->getComponent<gh::ActionOnTouchChangeState>()->actionComplete = 7;
         },
         "object \"doorD\": actionComplete: hint action 7 is not in the game space's hint data"},
        {"shown value outside the catalogue",
         [&](eng::World& w) {
             auto* m = w.createGameObject("lamp")->addComponent<gh::ActivePropSkinComponent>();
             m->actionID = 0;
             m->stateValue.resize(1);
             // 4 is the first value past the end of 1..3.
             m->stateValue[0].value = 4;
         },
         "object \"lamp\": prop value 4 is not a value of state 0"},
        {"animated value outside the catalogue",
         [&](eng::World& w) {
             auto* m = w.createGameObject("lid")->addComponent<gh::AnimatorPropSkinComponent>();
             m->actionID = 0;
             m->stateValue.resize(1);
             // 0 is just below the first value, so this case covers the lower end of the range,
             // where the one before covers the upper.
             m->stateValue[0].value = 0;
         },
         "object \"lid\": prop value 0 is not a value of state 0"},
        {"listed value outside the catalogue",
         [&](eng::World& w) {
             // The world already holds a door named "doorA". This second object has no
             // TouchListener, so the shared name must not count as two touch targets; otherwise
             // there would be two problems instead of one.
             auto* m = w.createGameObject("doorA")->addComponent<gh::SoundOnConcreteStateNew>();
             m->actionID = 0;
             // 1 is a value of state 0 and 5 is not: the list is checked entry by entry, and only
             // the bad entry is named.
             m->statesAr = {1, 5};
         },
         "object \"doorA\": listed value 5 is not a value of state 0"},
        {"set value outside the catalogue",
         [&](eng::World& w) {
             auto* c = w.createGameObject("button")->addComponent<gh::ChangeGameStates>();
             c->actionID = 0;
             c->targetState = 9;
         },
         "object \"button\": target value 9 is not a value of state 0"},
        {"monologue row missing",
         [&](eng::World& w) {
             auto* m = w.createGameObject("zone")->addComponent<gh::MonologOnTriggerScriptNew>();
             m->statesAr = {1};
             m->monologInd = 100000;
         },
         "object \"zone\": monologInd: monologue row 100000 has no text in some language"},
        {"monologue row of the other key missing",
         [&](eng::World& w) {
             auto* m = w.createGameObject("doorA")->addComponent<gh::MonologNetotKeyNew>();
             // Only the other key's row is set. monologInd keeps its default, which must not be
             // reported as well, since exactly one problem is allowed.
             m->monologIndNOther = 0;
         },
         "object \"doorA\": monologIndNOther: monologue row 0"},
        {"interface row missing",
         [&](eng::World& w) {
             w.createGameObject("label")->addComponent<gh::TextChangeLanguageListener>()->textInd =
                 100000;
         },
         "object \"label\": textInd: interface row 100000"},
        {"hint action not in the hint data",
         [&](eng::World& w) {
             w.createGameObject("ice")->addComponent<gh::DementorKillFrozeCollider>()->actionInd =
                 100000;
         },
         "object \"ice\": actionInd: hint action 100000 is not in the game space's hint data"},
        {"portal that is not linked back",
         [&](eng::World& w) {
             auto* a = w.createGameObject("portalA")->addComponent<gh::Portal>();
             auto* b = w.createGameObject("portalB")->addComponent<gh::Portal>();
             auto* c = w.createGameObject("portalC")->addComponent<gh::Portal>();
             // A and B link to each other and are sound. C links to A, but A's partner is B, so
             // only C is reported.
             a->linkedPortal.reset(b);
             b->linkedPortal.reset(a);
             c->linkedPortal.reset(a);
         },
         "object \"portalC\": its linked portal \"portalA\" does not link back to it"},
        {"portal without a partner",
         [&](eng::World& w) { w.createGameObject("portalD")->addComponent<gh::Portal>(); },
         "object \"portalD\": a portal with no linked portal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case has its own world, so a planted fault cannot show up in the cases after it.
        eng::World world;
        test::startHeadlessGame(world, 0);
        // Has to come before the plant: the case of the repeated name adds a second "doorA" and
        // counts on this one to make two.
        door(world, "doorA");
        // Shows that the starting world is without problems, so whatever is found below comes from
        // the plant.
        EXPECT_TRUE(contentcheck::checkObjects(world.objects(), rules).empty());
        c.plant(world);
        const auto problems = contentcheck::checkObjects(world.objects(), rules);
        // An ASSERT, because the next line reads problems[0], which does not exist in an empty
        // list.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}

TEST(ContentRules, TheHouseHasEveryObjectItsCodeLooksUpByName) {
    test::registerAllTypes();
    eng::World world;
    test::startHeadlessGame(world, 0);
    ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
    // One frame runs before the look-ups, so the names must be found among the objects that remain
    // after it, not only in the scene as built.
    world.frame(1.0 / 60.0);
    for (const char* n :
         {"VC_container", "heroFpsCapsule", "startSpawnPointGO", "cameraK1SpawnPointGO",
          "zaKartinoySpawnPointGO", "sundukSpawnPointGO", "finalDevkaTalkPointGO",
          "finalWakeUpPointGO", "kosmosTrigger1", "kosmosTrigger2", "kosmosTrigger3"})
        EXPECT_NE(eng::GameObject::find(n), nullptr) << n;
}

TEST(ContentRules, AProblemNamesTheSourceLineOfItsObject) {
    const auto scene = nlohmann::json::parse(R"({"objects": [
      {"name": "K1", "src": "house.txt:12", "children": [
        {"name": "door", "src": "house.txt:40", "children": [{"name": "leaf"}]},
        {"template": "House/Kit/Drawer"}]},
      {"name": "K2"}]})");
    const auto sources = contentcheck::sourceLines(scene);
    const struct {
        const char* problem;
        const char* expected;
    } cases[] = {
        {"object \"K1/door/leaf\": bad", "object \"K1/door/leaf\": bad (house.txt:40)"},
        {"object \"K1/drawer\": bad", "object \"K1/drawer\": bad (house.txt:12)"},
        {"object \"K2\": bad", "object \"K2\": bad"},
        {"touch target name \"K1\" is used 2 times", "touch target name \"K1\" is used 2 times"},
    };
    for (const auto& c : cases) EXPECT_EQ(contentcheck::withSource(c.problem, sources), c.expected);
}

TEST(ContentRules, EveryObjectTheCodeFindsByNameIsInSomeScene) {
    // The game's sources, for the names they look up with GameObject::find("...").
    const fs::path game = fs::path(GH_FIXTURE_DIR).parent_path().parent_path() / "game";
    // Stops here on a wrong path, since the directory iterator below would throw on one.
    ASSERT_TRUE(fs::exists(game));
    std::set<std::string> looked;
    // The raw string has its own delimiter `re` because the pattern itself contains `)"`, which
    // would end a plain one. Only names written as a literal in the call are caught; a name passed
    // in a variable is not.
    const std::regex find(R"re(GameObject::find\("([^"]+)"\))re");
    for (const auto& e : fs::recursive_directory_iterator(game)) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // The default-made iterator `end` marks the end of the matches. `text` has to be a named
        // variable, as the matches point into it.
        for (std::sregex_iterator it(text.begin(), text.end(), find), end; it != end; ++it)
            looked.insert((*it)[1].str());
    }
    // If the pattern stopped matching the way the calls are written, the loop over the names would
    // be empty and the test would pass for nothing.
    ASSERT_FALSE(looked.empty());
    std::string content;
    // Takes in all JSON under the content directory, not just the scenes, so a name given inside a
    // template counts too.
    for (const auto& e : fs::recursive_directory_iterator(GH_CONTENT_DIR)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        content.append(std::istreambuf_iterator<char>(in), {});
    }
    for (const auto& n : looked) {
        // A plain text search that knows two spellings, with and without one space after the
        // colon. The closing quote is part of the search, so "kosmosTrigger1" is not satisfied by
        // "kosmosTrigger10".
        const bool named = content.find("\"name\": \"" + n + "\"") != std::string::npos ||
                           content.find("\"name\":\"" + n + "\"") != std::string::npos;
        EXPECT_TRUE(named) << "the code looks up \"" << n << "\" by name; no content names it";
    }
}

TEST(ContentRules, TheHintDataOfEverySpaceKeepsThem) {
    test::registerAllTypes();
    eng::World world;
    test::startHeadlessGame(world, 0);
    for (int space : {0, 1}) {
        SCOPED_TRACE(space);
        const auto rules = contentcheck::ContentRules::forSpace(space);
        std::string error;
        const auto data = gh::HintDataNew::load(rules.spaceName, error);
        ASSERT_NE(data, nullptr) << error;
        // Item ids start at 1, so the catalogue's size is also the highest valid id.
        const int items = static_cast<int>(gh::Items::items()[space].size());
        for (const auto& p : contentcheck::checkHints(*data, rules, items))
            ADD_FAILURE() << "content/hints/" << rules.spaceName << ".txt: " << p;
    }
}

// Works as the scene rules' test does: a base text that passes, then one faulty action appended to
// it for each case.
TEST(ContentRules, EachHintCheckCatchesItsPlantedFault) {
    test::registerAllTypes();
    eng::World world;
    test::startHeadlessGame(world, 1);
    const auto rules = contentcheck::ContentRules::forSpace(1);
    // Ends with a newline so that a case's lines can follow directly. It uses action id 1, which
    // leaves 2 for the cases: the reader refuses an id listed twice.
    const std::string good =
        "space 1\ngroup 1 main\naction 1 group 1 take\n"
        "frame 0 1 0 0 0 0 1 text 136 item 3\nmarker Arrow 0 0 0\n";
    const struct {
        const char* fault;
        const char* extra;
        const char* expected;
    } cases[] = {
        {"a text row missing", "action 2 group 1 look\nframe 0 1 0 0 0 0 1 text 100000\n",
         "hint action 2: frame 1: text row 100000 has no text in some language"},
        {"an item the space lacks", "action 2 group 1 look\nframe 0 1 0 0 0 0 1 item 30\n",
         "hint action 2: frame 1: item 30 is not an item of the space"},
        {"a marker that does not exist",
         "action 2 group 1 look\nframe 0 1 0 0 0 0 1\nmarker Arow 0 0 0\n",
         "hint action 2: frame 1: no marker template hints/Arow"},
        {"a panel that does not exist", "action 2 group 1 look\nframe 0 1 0 0 0 0 1 panel Nope\n",
         "hint action 2: frame 1: no panel template hints/space1scene3/Nope"},
    };
    const int items = static_cast<int>(gh::Items::items()[1].size());
    std::string error;
    auto base = gh::HintDataNew::parse(good, error);
    ASSERT_NE(base, nullptr) << error;
    // Text row 136, item 3 and the Arrow marker must therefore exist for space 1; if one of them
    // goes, this line fails before any case runs.
    EXPECT_TRUE(contentcheck::checkHints(*base, rules, items).empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        auto data = gh::HintDataNew::parse(good + c.extra, error);
        // The faulty text must still parse: what is wrong lies in what it refers to, which is for
        // checkHints to find and not for the reader.
        ASSERT_NE(data, nullptr) << error;
        const auto problems = contentcheck::checkHints(*data, rules, items);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}
