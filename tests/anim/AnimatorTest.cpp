/*
 * Checks the animator by stepping a World with chosen frame times and comparing state names,
 * transform values and the calls collected by a probe component. makePanel builds an object with
 * an Icon child, a Probe and an Animator whose controller is parsed from JSON text; the animator
 * tests then change parameters, run frames and read the results. The last two tests cover faulty
 * content, first straight from the parser and then through a scene load that reads files from a
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/Recorder.h"

using eng::Animator;
using eng::AnimatorController;
using eng::Json;
using eng::World;

namespace {

// Receives animation events and an animatable value.
struct Probe : eng::Component {
    // Filled in call order, so a test can check both how often events fired and in what sequence.
    std::vector<std::string> calls;
    float level = 0;
    void hit(int n) { calls.push_back("hit " + std::to_string(n)); }
    void done() { calls.push_back("done"); }
    // Lets an event switch off the very object whose animator is firing it.
    void hide() { gameObject().setActive(false); }
};

// The static local makes the registration run once per process, however many tests ask for it.
void registerProbe() {
    static bool once = [] {
        eng::registerAnimTypes();
        eng::TypeRegistry::instance()
            .component<Probe>("Probe")
            .op("hit", &Probe::hit)
            .op("done", &Probe::done)
            .op("hide", &Probe::hide);
        // Makes the value reachable from a curve as "Probe.level".
        eng::AnimProperties::registerFloat<Probe>("Probe", "level",
                                                  [](Probe& p, float v) { p.level = v; });
        return true;
    }();
    (void)once;
}

// Probe has to be registered before parsing, because fromJson rejects operations and properties it
// can't find.
std::shared_ptr<const AnimatorController> controller(const char* text) {
    registerProbe();
    return AnimatorController::fromJson(Json::parse(text), "test");
}

// The game's panel convention: "intPar" 1 shows, 2 hides with animation, 3 hides at once.
const char* kPanel = R"({
  "parameters": [{"name": "intPar", "type": "int"}, {"name": "speedPar", "type": "float", "default": 1}],
  "defaultState": "idle",
  "states": [
    {"name": "idle"},
    {"name": "show", "speedParameter": "speedPar", "clip": {
       "curves": [{"property": "scale", "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]]]},
                  {"path": "Icon", "property": "active", "keys": [[0, false], [0.5, true]]}],
       "events": [{"time": 0, "component": "Probe", "op": "hit", "arg": 0},
                  {"time": 1, "component": "Probe", "op": "done"}]}},
    {"name": "hide", "clip": {"curves": [{"property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [0, 0, 0]]]}]}},
    {"name": "fastHide", "clip": {"curves": [{"property": "scale", "keys": [[0, [0, 0, 0]]]}]}},
    {"name": "after"}
  ],
  "anyState": [
    {"to": "show", "conditions": [{"parameter": "intPar", "mode": "equals", "value": 1}]},
    {"to": "hide", "conditions": [{"parameter": "intPar", "mode": "equals", "value": 2}]},
    {"to": "fastHide", "conditions": [{"parameter": "intPar", "mode": "equals", "value": 3}]}
  ],
  "transitions": [{"from": "hide", "to": "after", "exitTime": 1}]
})";

// Plain pointers to what makePanel created in the given World, for use while that World exists.
struct Panel {
    eng::GameObject* go;
    eng::GameObject* icon;
    Animator* animator;
    Probe* probe;
};

Panel makePanel(World& w, const char* text = kPanel) {
    Panel p;
    p.go = w.createGameObject("panel");
    // The child's name must match the "path" of the curve in kPanel that switches it.
    p.icon = w.createGameObject("Icon", &p.go->transform());
    p.probe = p.go->addComponent<Probe>();
    p.animator = p.go->addComponent<Animator>();
    p.animator->setController(controller(text));
    return p;
}

}  // namespace

// Walks through kPanel's any-state transitions: 1 leads from idle to show, then 3 leads straight
// from show to fastHide.
TEST(Animator, IntParChoosesStateFromAnyStateAndClipsDriveValues) {
    World w;
    Panel p = makePanel(w);
    w.frame(0.1);
    EXPECT_EQ(p.animator->currentStateName(), "idle");

    p.animator->setInteger("intPar", 1);
    EXPECT_EQ(p.animator->getInteger("intPar"), 1);
    w.frame(0.25);
    EXPECT_EQ(p.animator->currentStateName(), "show");
    // The state is entered and advanced in the same frame: 0.25 s into a curve from 0 to 1 over
    // one second gives 0.25.
    EXPECT_NEAR(p.go->transform().localScale().x, 0.25f, 1e-4);
    EXPECT_FALSE(p.icon->activeSelf());
    // Now at 0.75 s, past the icon's key at 0.5.
    test::runFrames(w, 2, 0.25);
    EXPECT_TRUE(p.icon->activeSelf()) << "a flag curve steps at its key";
    // The condition still holds but the state does not restart itself.
    test::runFrames(w, 4, 0.25);
    EXPECT_EQ(p.animator->currentStateName(), "show");
    // At 1.75 s the one-second clip is over and its last value holds.
    EXPECT_FLOAT_EQ(p.go->transform().localScale().x, 1.0f);
    // A restart of the state would have added a second "hit 0".
    EXPECT_EQ(p.probe->calls, (std::vector<std::string>{"hit 0", "done"}));

    p.animator->setInteger("intPar", 3);
    w.frame(0.01);
    EXPECT_EQ(p.animator->currentStateName(), "fastHide");
    EXPECT_FLOAT_EQ(p.go->transform().localScale().x, 0.0f);
}

// Follows hide into after by exit time alone, then checks that the speed parameter and the
// animator's own speed both scale the clip.
TEST(Animator, ExitTimeTransitionAndSpeedParameter) {
    World w;
    Panel p = makePanel(w);
    p.animator->setInteger("intPar", 2);
    w.frame(0.25);
    EXPECT_EQ(p.animator->currentStateName(), "hide");
    // The hide clip ends at its last key, 0.5 s, so 0.25 s is half of it.
    EXPECT_NEAR(p.animator->normalizedTime(), 0.5f, 1e-4);
    // 0.45 s of 0.5 s is 0.9, still short of the exit time of 1.
    w.frame(0.2);
    EXPECT_EQ(p.animator->currentStateName(), "hide");
    w.frame(0.1);  // normalized time passed 1 during this step; the transition is taken next
    w.frame(0.01);
    EXPECT_EQ(p.animator->currentStateName(), "after");

    p.animator->setFloat("speedPar", 2);
    p.animator->setInteger("intPar", 1);
    // 0.25 s at speed 2 is 0.5 s of the clip, hence scale 0.5.
    w.frame(0.25);
    EXPECT_NEAR(p.go->transform().localScale().x, 0.5f, 1e-4) << "speed parameter doubles it";
    // Speed 0 freezes the clip where it is, so the next frame changes nothing.
    p.animator->speed = 0;
    w.frame(0.25);
    EXPECT_NEAR(p.go->transform().localScale().x, 0.5f, 1e-4);
}

// No "defaultState" is given here, so the test relies on the first listed state, "wait", being the
// one it starts in.
TEST(Animator, EventsFireOnceAtTheirTimesAndEveryLoop) {
    World w;
    Panel p = makePanel(w, R"({
      "parameters": [{"name": "go", "type": "trigger"}],
      "states": [{"name": "wait"},
                 {"name": "spin", "clip": {"loop": true, "length": 1,
                    "events": [{"time": 0.5, "component": "Probe", "op": "hit", "arg": 5}]}}],
      "transitions": [{"from": "wait", "to": "spin", "conditions": [{"parameter": "go"}]}]
    })");
    w.frame(0.1);
    p.animator->setTrigger("go");
    w.frame(0.1);
    EXPECT_EQ(p.animator->currentStateName(), "spin");
    EXPECT_FALSE(p.animator->getBool("go")) << "wrong type reads as false";
    test::runFrames(w, 10, 0.25);  // 2.6 s into the loop: events at 0.5, 1.5, 2.5
    EXPECT_EQ(p.probe->calls.size(), 3u);
    // The trigger was consumed: nothing re-enters the state.
    EXPECT_GT(p.animator->normalizedTime(), 2.0f);
}

// Both events lie at 0.2 s and the first one deactivates the object, so the second must not be
// delivered although it is due in the same step.
TEST(Animator, EventMayDeactivateItsObject) {
    World w;
    Panel p = makePanel(w, R"({
      "states": [{"name": "a", "clip": {"length": 1, "events": [
          {"time": 0.2, "component": "Probe", "op": "hide"},
          {"time": 0.2, "component": "Probe", "op": "done"}]}}]
    })");
    // Three steps reach 0.3 s, safely past the events at 0.2.
    test::runFrames(w, 3, 0.1);
    EXPECT_FALSE(p.go->activeSelf());
    EXPECT_TRUE(p.probe->calls.empty()) << "events after the one that deactivated it are dropped";
    // Goes on running with the panel inactive; the frames only have to complete.
    test::runFrames(w, 3, 0.1);
}

// Position is driven by both states, at x 0 in "a" and x 10 in "b", so its value shows how far the
// one-second fade has come.
TEST(Animator, CrossFadeMixesValuesBothStatesDrive) {
    World w;
    Panel p = makePanel(w, R"({
      "parameters": [{"name": "on", "type": "bool"}],
      "states": [
        {"name": "a", "clip": {"curves": [{"property": "position", "keys": [[0, [0, 0, 0]]]},
                                          {"property": "Probe.level", "keys": [[0, 2]]}]}},
        {"name": "b", "clip": {"curves": [{"property": "position", "keys": [[0, [10, 0, 0]]]}]}}],
      "transitions": [{"from": "a", "to": "b", "duration": 1, "conditions": [{"parameter": "on"}]}]
    })");
    w.frame(0.1);
    EXPECT_FLOAT_EQ(p.probe->level, 2.0f) << "component values go through the property registry";
    p.animator->setBool("on", true);
    test::runFrames(w, 2, 0.25);
    EXPECT_TRUE(p.animator->isInTransition());
    // After 0.5 s of the fade both states weigh half: 0 * 0.5 + 10 * 0.5 = 5.
    EXPECT_NEAR(p.go->transform().localPosition().x, 5.0f, 1e-3);
    test::runFrames(w, 2, 0.25);
    // After the full second the fade is over and only "b" counts.
    EXPECT_FALSE(p.animator->isInTransition());
    EXPECT_EQ(p.animator->currentStateName(), "b");
    EXPECT_NEAR(p.go->transform().localPosition().x, 10.0f, 1e-3);
}

// Covers a misspelt name and a call of the wrong type; the capture collects the log so the
// warnings can be counted.
TEST(Animator, UnknownParameterWarnsOnceAndChangesNothing) {
    World w;
    Panel p = makePanel(w);
    eng::log::Capture cap;
    p.animator->setInteger("intPr", 1);
    // Repeated on purpose: the count below must still be 1.
    p.animator->setInteger("intPr", 1);
    p.animator->setFloat("intPar", 1);
    w.frame(0.1);
    EXPECT_EQ(cap.count("no parameter \"intPr\""), 1u);
    EXPECT_EQ(cap.count("parameter \"intPar\" is int, not float"), 1u);
    // Had the float call written 1 into "intPar", the panel would now be in "show".
    EXPECT_EQ(p.animator->currentStateName(), "idle");
}

TEST(AnimatorController, BadContentNamesThePlaceAndTheFault) {
    // This test calls fromJson directly and not through controller(), so it registers Probe
    // itself; the cases that name it depend on that.
    registerProbe();
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text is paired with a part of the message it must cause. Some parts include the place,
    // such as "condition 0", which counts from zero within its list.
    const Case cases[] = {
        {R"({"states": []})", "needs a non-empty list of \"states\""},
        {R"({"states": [{"name": "a"}], "anyState": [{"to": "b", "conditions": []}]})",
         "anyState 0: no state \"b\""},
        {R"({"states": [{"name": "a"}], "anyState": [{"to": "a", "conditions":
            [{"parameter": "intPar", "mode": "equals", "value": 1}]}]})",
         "condition 0: no parameter \"intPar\""},
        {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "a"}],
            "anyState": [{"to": "a", "conditions": [{"parameter": "f", "mode": "equals", "value": 1}]}]})",
         "mode \"equals\" does not suit parameter \"f\""},
        {R"({"states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b"}]})",
         "needs conditions or an exit time"},
        {R"({"states": [{"name": "a", "clip": {"curves": [{"property": "colour", "keys": [[0, 1]]}]}}]})",
         "curve 0: unknown property \"colour\""},
        {R"({"states": [{"name": "a", "clip": {"curves": [{"property": "Probe.nothing", "keys": [[0, 1]]}]}}]})",
         "no animatable property \"Probe.nothing\""},
        {R"({"states": [{"name": "a", "clip": {"curves": [{"property": "position", "keys": [[1, [0,0,0]], [0, [1,1,1]]]}]}}]})",
         "keys must be in time order"},
        {R"({"states": [{"name": "a", "clip": {"events": [{"time": 0, "component": "Probe", "op": "hitt"}]}}]})",
         "component Probe has no operation \"hitt\""},
        {R"({"states": [{"name": "a", "clip": {"events": [{"time": 0, "component": "Probe", "op": "hit"}]}}]})",
         "operation Probe.hit needs an integer \"arg\""},
        {R"({"states": [{"name": "a", "clip": {"length": 1, "events": [{"time": 2, "component": "Probe", "op": "done"}]}}]})",
         "lies after the clip's end"},
    };
    for (const auto& c : cases) {
        try {
            AnimatorController::fromJson(Json::parse(c.text), "x");
            // Reached only when nothing was thrown. It records a failure without ending the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << "\nexpected: " << c.message;
        }
    }
}

// Loads the same kind of object with a good, a missing and a malformed controller file and
// compares the errors the load context gathers.
TEST(AnimatorController, ResourceErrorsReachTheSceneLoadWithFileObjectAndField) {
    registerProbe();
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("gh_anim_" + std::to_string(::getpid()));
    fs::create_directories(dir / "resources/Animators");
    std::ofstream(dir / "resources/Animators/broken.json") << "{\"states\": [ {\"name\": }";
    std::ofstream(dir / "resources/Animators/ok.json") << R"({"states": [{"name": "a"}]})";
    // The content paths are shared by the whole process, so the old ones are kept to be put back
    // at the end.
    const fs::path oldContent = eng::ContentPaths::content();
    const fs::path oldAssets = eng::ContentPaths::assets();
    eng::ContentPaths::set(dir, dir / "assets");
    // Without this, a resource cached under the old paths could answer in place of the files
    // written here.
    eng::Resources::clearCache();

    World w;
    eng::log::Capture cap;
    // Each call has its own LoadContext, so the errors of one build don't show up in the next.
    auto build = [&](const char* path) {
        eng::LoadContext ctx("scene.json");
        Json desc = {{"name", "door"},
                     {"components", Json::array({{{"type", "Animator"}, {"controller", path}}})}};
        eng::SceneLoader::buildObject(desc, nullptr, ctx);
        // Deferred work has to run before the errors are read, or those it raises would be missed.
        ctx.runDeferred();
        return ctx.errors();
    };
    // The good file shows that the description itself is sound, so the errors below come from the
    // controller path.
    EXPECT_TRUE(build("Animators/ok").empty());
    auto missing = build("Animators/none");
    // Asserted, not just expected, because the next check reads element 0.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(
        missing[0].find("scene.json: object \"door\", component Animator, field \"controller\""),
        std::string::npos)
        << missing[0];
    auto broken = build("Animators/broken");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_TRUE(cap.contains("Animators/broken")) << "the loader's own line names the file";

    // Restores the paths and empties the cache again, so later tests don't get resources from the
    // directory deleted here.
    eng::ContentPaths::set(oldContent, oldAssets);
    eng::Resources::clearCache();
    fs::remove_all(dir);
}
