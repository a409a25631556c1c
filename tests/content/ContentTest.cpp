/*
 * Checks how JSON content becomes live objects: scenes, templates, references, callbacks and
 * cached resources, and the errors each can give. Every test writes small JSON files into a
 * temporary folder, loads them through the scene manager or the resource cache, then looks at the
 * objects in the world or at the captured log. Scenes load either at once or over several frames,
 * and a failed load must leave nothing of itself behind. The registry, content paths, cache and
 * layers are shared by the process, so the fixture sets them up and puts paths and cache back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/content/Callback.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/CoreTypes.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "support/Recorder.h"
#include "support/TempDir.h"

namespace {

// The fixture registers these names with the same numbers, so the two lists must be changed
// together.
enum class Kind { calm = 1, angry = 2 };

struct Entry {
    int value = 0;
    bool on = false;
};

// A component with fields of many kinds that content can set: plain values, an enum, a list of
// structs, references, callbacks and a template. Its methods serve as callback targets and note
// what they were given.
struct Probe : eng::Component {
    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    eng::Vec3 v{0.0f};
    eng::Quat q{1, 0, 0, 0};
    eng::Color color{0.0f};
    Kind kind = Kind::calm;
    unsigned mask = 0;
    std::vector<Entry> entries;
    eng::Ref<eng::GameObject> other;
    eng::Ref<Probe> peer;
    eng::CallbackList onHit;
    eng::TemplateRef spawn;

    // What the callbacks and awake() leave behind for the tests to read. These are not registered
    // as fields, so content cannot set them.
    int calls = 0;
    int lastInt = 0;
    std::string lastText;
    eng::GameObject* lastObject = nullptr;
    bool awokenWithPeer = false;

    // False only when content named a peer that was not yet resolved on waking. A probe without a
    // peer counts as fine, so the flag needs no special case.
    void awake() override { awokenWithPeer = static_cast<bool>(peer) || !peer.wasSet(); }
    void hit() { ++calls; }
    void setInt(int n) { lastInt = n; }
    void say(const std::string& s) { lastText = s; }
    void pick(eng::GameObject* go) { lastObject = go; }
};

// Gives each test an empty content folder and a world of its own, with the types registered once
// for the whole suite.
struct ContentFixture : ::testing::Test {
    static void SetUpTestSuite() {
        eng::registerContentCore();
        auto& r = eng::TypeRegistry::instance();
        r.enumeration<Kind>("Kind", {{"calm", 1}, {"angry", 2}});
        // The struct and the enum have to be known by name before scenes use the fields built on
        // them; an unregistered name in content is an error, as the bad cases below show.
        r.structure<Entry>("Entry").field("value", &Entry::value).field("on", &Entry::on);
        r.component<Probe>("Probe")
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("flag", &Probe::flag)
            .field("v", &Probe::v)
            .field("q", &Probe::q)
            .field("color", &Probe::color)
            .field("kind", &Probe::kind)
            .field("mask", &Probe::mask)
            .field("entries", &Probe::entries)
            .field("other", &Probe::other)
            .field("peer", &Probe::peer)
            .field("onHit", &Probe::onHit)
            .field("spawn", &Probe::spawn)
            .op("hit", &Probe::hit)
            .op("setInt", &Probe::setInt)
            .op("say", &Probe::say)
            .op("pick", &Probe::pick);
    }
    void SetUp() override {
        eng::ContentPaths::set(dir.path(), "");
        // "enemy" is the one tag declared here, and "hero" below is a layer only. That is why a
        // tag of "hero" can serve as an unknown tag later.
        dir.write("tags.json", R"({"tags": {"enemy": "what the probes chase"}})");
        // Follows the change of path, so that nothing cached from another folder answers for a
        // file of the same name.
        eng::Resources::clearCache();
        eng::Layers::define(8, "hero");
        eng::SceneManager::instance();  // as in the game: it also finishes background loads
    }
    void TearDown() override {
        eng::ContentPaths::set(GH_CONTENT_DIR, GH_ASSET_DIR);
        eng::Resources::clearCache();
    }
    void scene(const std::string& name, const std::string& json) {
        dir.write("scenes/" + name + ".json", json);
    }
    // Declared before the world and so destroyed after it: the files outlast the objects made from
    // them.
    test::TempDir dir;
    eng::World world;
};

// Alpha refers to Beta, which comes later in the file, and Beta refers back to a child of Alpha,
// so no order of building could resolve both on the way. "#b" means an object by its id, and
// "#a/Child" goes on from there by name. The last object is a template instance with its own name
// and position, and an override for one of its children.
const char* kGoodScene = R"({
  "settings": {"fog": {"start": 2}},
  "objects": [
    {"id": "a", "name": "Alpha", "tag": "enemy", "layer": "hero", "position": [1, 2, 3],
     "rotation": [0, 90, 0],
     "components": [{"type": "Probe", "count": 7, "speed": 1.5, "label": "привет", "flag": true,
                     "v": [1, 2, 3], "q": [0, 180, 0], "color": "#ff000080", "kind": "angry",
                     "mask": ["Default", "hero"], "entries": [{"value": 3, "on": true}, {"value": 4}],
                     "other": "#b", "peer": "#b",
                     "onHit": [{"target": "#b", "component": "Probe", "op": "setInt", "arg": 42},
                               {"target": "#b", "component": "Probe", "op": "pick", "arg": "#a"},
                               {"target": "#a", "component": "Probe", "op": "hit"}],
                     "spawn": "Thing"}],
     "children": [{"id": "c", "name": "Child", "active": false, "components": [{"type": "Probe"}]}]},
    {"id": "b", "name": "Beta", "components": [{"type": "Probe", "peer": "#a/Child"}]},
    {"template": "Thing", "name": "ThingCopy", "position": [5, 0, 0],
     "overrides": [{"path": "Inner", "components": [{"type": "Probe", "count": 99}]}]}
  ]
})";

// "#in" is an id inside the template, so each instance has to find its own Inner, not that of
// another copy.
const char* kThing = R"({"name": "Thing", "components": [{"type": "Probe", "peer": "#in"}],
  "children": [{"id": "in", "name": "Inner", "components": [{"type": "Probe", "count": 1}]}]})";

}  // namespace

TEST_F(ContentFixture, SceneFieldsReferencesTemplatesAndCallbacks) {
    // Serves twice in the scene: as the template of ThingCopy, and as the spawn field of Alpha's
    // probe, which is used only at the end of the test.
    dir.write("resources/Thing.json", kThing);
    scene("Good", kGoodScene);
    eng::Scene* s = eng::SceneManager::instance().loadNow("Good");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->settings["fog"]["start"], 2);
    auto* a = eng::GameObject::find("Alpha");
    auto* b = eng::GameObject::find("Beta");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag, "enemy");
    EXPECT_EQ(a->layer, 8);
    // A turn of 90 degrees about Y takes the forward axis onto +X.
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-4f);
    auto* p = a->getComponent<Probe>();
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->label, "привет");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->kind, Kind::angry);
    // The field was written as the names Default and hero, which are layers 0 and 8; each
    // contributes its own bit.
    EXPECT_EQ(p->mask, eng::Layers::bit(0) | eng::Layers::bit(8));
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, or about 0.502 once
    // divided by 255.
    EXPECT_NEAR(p->color.a, 128 / 255.0f, 1e-6f);
    ASSERT_EQ(p->entries.size(), 2u);
    EXPECT_EQ(p->entries[0].value, 3);
    // The second entry gives only a value, so its flag keeps the default from the struct.
    EXPECT_FALSE(p->entries[1].on);
    EXPECT_EQ(p->other.get(), b);
    EXPECT_EQ(p->peer.get(), b->getComponent<Probe>());
    EXPECT_TRUE(p->awokenWithPeer) << "references are set before anything wakes";
    // A reference into a child, and to an inactive object.
    auto* child = a->transform().find("Child");
    // The child is inactive, which must not keep the reference from resolving.
    EXPECT_EQ(b->getComponent<Probe>()->peer.get(), child->gameObject().getComponent<Probe>());
    EXPECT_FALSE(child->gameObject().activeInHierarchy());

    // Runs the three entries of the list: an int and an object go to Beta's probe, and a call
    // without argument comes back to Alpha's own.
    p->onHit.invoke();
    EXPECT_EQ(b->getComponent<Probe>()->lastInt, 42);
    EXPECT_EQ(b->getComponent<Probe>()->lastObject, a);
    EXPECT_EQ(p->calls, 1);

    // The template instance: its own references resolved inside it, overrides applied.
    auto* copy = eng::GameObject::find("ThingCopy");
    ASSERT_NE(copy, nullptr);
    auto* inner = copy->transform().find("Inner");
    ASSERT_NE(inner, nullptr);
    // The template says 1 and the override 99. The path "Inner" is counted from the root of the
    // instance.
    EXPECT_EQ(inner->gameObject().getComponent<Probe>()->count, 99);
    EXPECT_EQ(copy->getComponent<Probe>()->peer.get(), inner->gameObject().getComponent<Probe>());
    EXPECT_NEAR(copy->transform().position().x, 5.0f, 1e-5f);

    // Templates are also made at run time.
    auto* made = eng::instantiate(p->spawn, eng::Vec3(0, 1, 0), eng::math::euler(0, 0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "Thing");
}

// One faulty object: a label for the test trace, the JSON of the object, and a piece of text that
// the error line must hold.
struct BadCase {
    const char* what;
    const char* objectJson;
    const char* expectInError;
};

TEST_F(ContentFixture, BadContentIsOneLineNamingFileObjectAndField) {
    dir.write("resources/Thing.json", kThing);
    // The large numbers are picked so that a silent wrap to 32 bits would look valid: 4294967296
    // would become 0, 4294967297 would become 1, which is calm, and 4294967304 would become 8, the
    // layer hero. 1e39 is past the largest float, about 3.4e38.
    const BadCase cases[] = {
        {"unknown type", R"({"name": "X", "components": [{"type": "Nope"}]})",
         "unknown component type \"Nope\""},
        {"unknown field", R"({"name": "X", "components": [{"type": "Probe", "cont": 1}]})",
         "field \"cont\": unknown field of Probe"},
        {"wrong value", R"({"name": "X", "components": [{"type": "Probe", "count": "seven"}]})",
         "field \"count\": expected an integer"},
        {"bad enum", R"({"name": "X", "components": [{"type": "Probe", "kind": "sleepy"}]})",
         "\"sleepy\" is not a Kind"},
        {"struct field",
         R"({"name": "X", "components": [{"type": "Probe", "entries": [{"valu": 1}]}]})",
         "field \"entries[0].valu\""},
        {"unknown id", R"({"name": "X", "components": [{"type": "Probe", "other": "#ghost"}]})",
         "unknown object id \"ghost\""},
        {"missing child",
         R"({"id": "x", "name": "X", "components": [{"type": "Probe", "other": "#x/Nope"}]})",
         "has no child \"Nope\""},
        {"misspelt op",
         R"({"id": "x", "name": "X", "components": [{"type": "Probe", "onHit": [{"target": "#x", "component": "Probe", "op": "hitt"}]}]})",
         "has no operation \"hitt\""},
        {"missing arg",
         R"({"id": "x", "name": "X", "components": [{"type": "Probe", "onHit": [{"target": "#x", "component": "Probe", "op": "setInt"}]}]})",
         "needs an argument of kind int"},
        {"target lacks type",
         R"({"id": "x", "name": "X", "children": [{"id": "y", "name": "Y"}], "components": [{"type": "Probe", "onHit": [{"target": "#y", "component": "Probe", "op": "hit"}]}]})",
         "has no component Probe"},
        {"missing template", R"({"template": "Nowhere"})", "no template \"Nowhere\""},
        {"unsafe template path", R"({"template": "../secret"})", "not a valid resource path"},
        {"unknown layer", R"({"name": "X", "layer": "lava"})", "unknown layer \"lava\""},
        {"unknown tag", R"({"name": "X", "tag": "enemmy"})",
         "object \"X\", field \"tag\": unknown tag \"enemmy\""},
        {"unknown tag in an override",
         R"({"template": "Thing", "overrides": [{"path": "Inner", "tag": "hero"}]})",
         "unknown tag \"hero\""},
        {"unknown key", R"({"name": "X", "colour": 1})", "unknown object key \"colour\""},
        // Numbers past what the field holds are errors, never a wrapped or undefined value.
        {"huge float on an int",
         R"({"name": "X", "components": [{"type": "Probe", "count": 1e20}]})",
         "field \"count\": integer out of range"},
        {"int past 32 bits",
         R"({"name": "X", "components": [{"type": "Probe", "count": 4294967296}]})",
         "field \"count\": integer out of range"},
        {"int past 64 bits",
         R"({"name": "X", "components": [{"type": "Probe", "count": 18446744073709551615}]})",
         "field \"count\": integer out of range"},
        {"fraction on an int", R"({"name": "X", "components": [{"type": "Probe", "count": 2.5}]})",
         "field \"count\": expected an integer"},
        {"active past 32 bits", R"({"name": "X", "active": 4294967296})",
         "field \"active\": expected true or false"},
        {"float past float", R"({"name": "X", "components": [{"type": "Probe", "speed": 1e39}]})",
         "field \"speed\": number out of range"},
        {"position past float", R"({"name": "X", "position": [0, 1e300, 0]})",
         "field \"position[1]\": number out of range"},
        {"mask past 32 bits",
         R"({"name": "X", "components": [{"type": "Probe", "mask": 4294967296}]})",
         "field \"mask\": integer out of range"},
        {"enum past int", R"({"name": "X", "components": [{"type": "Probe", "kind": 4294967297}]})",
         "value out of range for Kind"},
        {"layer past int", R"({"name": "X", "layer": 4294967304})", "expected a layer name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is written over for each case, with the faulty object as the only one in
        // the scene.
        scene("Bad", std::string(R"({"objects": [)") + c.objectJson + "]}");
        eng::log::Capture log;
        EXPECT_EQ(eng::SceneManager::instance().loadNow("Bad"), nullptr);
        bool found = false;
        for (const auto& l : log.lines())
            if (l.find(c.expectInError) != std::string::npos) {
                // The file name and the single line are required of the very message that
                // describes the fault; other lines in the log, such as the one saying the scene
                // was not started, are not held to it.
                found = true;
                EXPECT_NE(l.find("Bad.json"), std::string::npos) << l;
                EXPECT_EQ(l.find('\n'), std::string::npos) << "one line";
            }
        EXPECT_TRUE(found) << "no line with: " << c.expectInError;
        EXPECT_TRUE(log.contains("scene \"Bad\" was not started"));
        // The fault often lies in a component, by which time X itself might already exist, so a
        // failed load has to clear it away.
        EXPECT_EQ(eng::GameObject::find("X"), nullptr) << "nothing of a broken scene stays";
    }
}

TEST_F(ContentFixture, TemplateCyclesAndFanOutsAreErrorsNamingTheChain) {
    // Self includes itself directly, while Ping and Pong do so by way of each other, so looking
    // only at a template's own children would miss the second case.
    dir.write("resources/Self.json", R"({"name": "S", "children": [{"template": "Self"}]})");
    dir.write("resources/Ping.json", R"({"name": "P", "children": [{"template": "Pong"}]})");
    dir.write("resources/Pong.json", R"({"name": "Q", "children": [{"template": "Ping"}]})");
    // Ten of the next level on each of seven levels: ten million objects from 7 small files.
    for (int level = 0; level < 7; ++level) {
        // Each level lists the next one ten times: Fan0 holds ten Fan1, and so on down to Fan7, a
        // single leaf. That makes 10^7 leaves without any cycle, so only a limit on the total can
        // stop it.
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? "," : "") + R"({"template": "Fan)" +
                        std::to_string(level + 1) + "\"}";
        dir.write("resources/Fan" + std::to_string(level) + ".json",
                  R"({"name": "F", "children": [)" + children + "]}");
    }
    dir.write("resources/Fan7.json", R"({"name": "Leaf"})");
    const struct {
        const char* tpl;
        const char* expect;
    } cases[] = {
        {"Self", "templates include each other: Self -> Self"},
        {"Ping", "templates include each other: Ping -> Pong -> Ping"},
        {"Fan0", "expands to more than 200000 objects through its templates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tpl);
        // "Before" stands ahead of the faulty template and is sound in itself, so finding it
        // afterwards would mean a half-built scene was left in the world.
        scene("Loop",
              std::string(R"({"objects": [{"name": "Before"}, {"template": ")") + c.tpl + "\"}]}");
        eng::log::Capture log;
        EXPECT_EQ(eng::SceneManager::instance().loadNow("Loop"), nullptr);
        EXPECT_TRUE(log.contains(c.expect));
        EXPECT_TRUE(log.contains("Loop.json: object \"" + std::string(c.tpl) + "\""));
        EXPECT_EQ(eng::GameObject::find("Before"), nullptr);
        // Made from code, the same template is refused the same way.
        log.clear();
        // There is no scene to name here, yet the cycle or the size must still be caught.
        EXPECT_EQ(eng::instantiate(eng::TemplateRef{c.tpl}), nullptr);
        // Compares the first 20 characters alone, "templates include ea" or "expands to more
        // than", which leaves the rest of the wording free to differ from the scene's message.
        EXPECT_TRUE(log.contains(std::string(c.expect).substr(0, 20)));
    }
}

TEST_F(ContentFixture, DeepNestingLoadsUpToItsLimitAndNamesTheFullPathOfAFault) {
    // A path is only spelt out for an error, so building stays linear in depth.
    const auto chain = [](int depth, const std::string& bottom) {
        std::string json;
        for (int i = 0; i < depth; ++i) json += R"({"name": "L", "children": [)";
        json += bottom;
        for (int i = 0; i < depth; ++i) json += "]}";
        return R"({"objects": [)" + json + "]}";
    };
    // A wrong value at the very bottom, so the message has to spell out all 999 parents.
    scene("Deep",
          chain(999, R"({"name": "Bottom", "components": [{"type": "Probe", "count": "x"}]})"));
    eng::log::Capture log;
    EXPECT_EQ(eng::SceneManager::instance().loadNow("Deep"), nullptr);
    std::string path;
    for (int i = 0; i < 999; ++i) path += "L/";
    EXPECT_TRUE(log.contains("object \"" + path + "Bottom\", component Probe, field \"count\""));

    // The same depth without the fault, which shows that the first load failed for its value and
    // not for its nesting.
    scene("Deep", chain(999, R"({"name": "Bottom"})"));
    EXPECT_NE(eng::SceneManager::instance().loadNow("Deep"), nullptr) << "1000 levels load";
    // One more, also through a template, is refused before anything is built (a build that
    // deep could run out of stack).
    dir.write("resources/Tip.json", R"({"name": "Tip", "children": [{"name": "Below"}]})");
    // Tip lands on level 1000, which is still allowed, but its child Below falls on 1001. The
    // limit therefore has to count what templates bring in, not just what the scene file spells
    // out.
    scene("Deeper", chain(999, R"({"template": "Tip"})"));
    log.clear();
    EXPECT_EQ(eng::SceneManager::instance().loadNow("Deeper"), nullptr);
    EXPECT_TRUE(log.contains("objects are nested deeper than 1000 levels"));
    EXPECT_EQ(eng::GameObject::find("Below"), nullptr);
}

TEST_F(ContentFixture, ABrokenSceneLeavesTheCurrentOneRunning) {
    scene("Ok", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]}]})");
    scene("Broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    // Cut off in the middle of an object, so it fails in the parser, while Broken is valid JSON
    // that fails on an unknown type.
    scene("NotJson", R"({"objects": [ {"name": )");
    ASSERT_NE(eng::SceneManager::instance().loadNow("Ok"), nullptr);
    eng::log::Capture log;
    EXPECT_EQ(eng::SceneManager::instance().loadNow("Broken"), nullptr);
    EXPECT_EQ(eng::SceneManager::instance().loadNow("NotJson"), nullptr);
    EXPECT_TRUE(log.contains("not valid JSON"));
    EXPECT_EQ(eng::SceneManager::instance().loadNow("Missing"), nullptr);
    EXPECT_EQ(eng::SceneManager::instance().loadNow("../etc/passwd"), nullptr);
    // Four failed loads have gone by: an unknown type, torn JSON, a scene with no file, and a name
    // that leaves the scenes folder. None may touch the scene in play.
    EXPECT_NE(eng::GameObject::find("Keeper"), nullptr);
    // Runs the kept scene on, so damage that shows only in an update would surface too.
    test::runFrames(world, 2);
}

TEST_F(ContentFixture, BackgroundLoadReportsProgressAndWaitsForActivation) {
    std::string objs;
    for (int i = 0; i < 50; ++i)
        objs += std::string(i ? "," : "") + R"({"name": "N)" + std::to_string(i) +
                R"(", "components": [{"type": "Probe"}]})";
    scene("Big", R"({"objects": [)" + objs + "]}");
    scene("Old", R"({"objects": [{"name": "OldOne", "components": [{"type": "Probe"}]}]})");
    ASSERT_NE(eng::SceneManager::instance().loadNow("Old"), nullptr);
    auto& sm = eng::SceneManager::instance();
    // At 10 objects a frame the 50 of the scene cannot all be built in one, which gives the test
    // frames in between to look at.
    sm.objectsPerFrame = 10;
    auto load = sm.loadAsync("Big");
    // Holds the finished scene back. Without it the swap could come inside the loop and the checks
    // on N0 and OldOne would fail.
    load->allowSceneActivation = false;
    std::vector<float> progress;
    // The load cannot finish while it is held, so the bound of 20 frames is what ends this loop.
    for (int i = 0; i < 20 && !load->isDone(); ++i) {
        world.frame(1.0 / 60);
        progress.push_back(load->progress());
        EXPECT_EQ(eng::GameObject::find("N0"), nullptr) << "a scene being loaded is not in play";
        EXPECT_NE(eng::GameObject::find("OldOne"), nullptr);
    }
    EXPECT_FALSE(load->isDone());
    // A load that has built everything but may not activate rests at 0.9; the last tenth comes
    // with the activation.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.size(), 4u) << "built over several frames";
    load->allowSceneActivation = true;
    // One frame is enough to swap the scenes: the new objects come into play and the old ones go
    // in the same step.
    world.frame(1.0 / 60);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_NE(eng::GameObject::find("N49"), nullptr);
    EXPECT_EQ(eng::GameObject::find("OldOne"), nullptr);
}

TEST_F(ContentFixture, LoadingProgressRisesEvenlyThroughParsingAndTemplates) {
    // Small objects and ten-object templates mixed: a template weighs what it makes.
    std::string kids;
    // Nine children and their root make ten objects for each use of the template.
    for (int i = 0; i < 9; ++i) kids += std::string(i ? "," : "") + R"({"name": "k"})";
    dir.write("resources/Ten.json", R"({"name": "Ten", "children": [)" + kids + "]}");
    std::string objs;
    for (int i = 0; i < 300; ++i) {
        // Every tenth entry is a template: 30 of them make 300 objects and the other 270 make one
        // each, 570 in all. The comment key only adds bytes to parse.
        objs += std::string(i ? "," : "") + (i % 10 == 0 ? std::string(R"({"template": "Ten"})")
                                                         : R"({"name": "P)" + std::to_string(i) +
                                                               R"(", "comment": "padding"})");
    }
    scene("Mixed", R"({"settings": {"fog": {"start": 3}}, "objects": [)" + objs + "]}");
    auto& sm = eng::SceneManager::instance();
    sm.objectsPerFrame = 30;
    // The scene text is about 11,000 bytes, so parsing it takes several frames and the early part
    // of the bar can be seen to move.
    sm.bytesParsedPerFrame = 2048;
    auto load = sm.loadAsync("Mixed");
    // Starts with 0, so the first frame's progress also has a value to be compared with.
    std::vector<float> progress{0};
    for (int i = 0; i < 200 && !load->isDone(); ++i) {
        world.frame(1.0 / 60);
        progress.push_back(load->progress());
    }
    ASSERT_TRUE(load->isDone());
    ASSERT_FALSE(load->failed());
    // The settings stand before the objects in the file and must come through a parse done in
    // slices.
    EXPECT_EQ(eng::World::current().activeScene()->settings["fog"]["start"], 3);
    EXPECT_NE(eng::GameObject::find("P299"), nullptr);
    progress.pop_back();  // the activation
    ASSERT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(
        std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 0.2f; }),
        3)
        << "parsing moves the bar in steps too";
    // While building, every frame moves the bar by about the same amount.
    std::vector<float> steps;
    // Only steps that begin at about 0.225 or later are counted, which leaves out the parsing, and
    // frames where the bar stood still are skipped.
    for (std::size_t i = 1; i < progress.size(); ++i)
        if (progress[i - 1] >= 0.2249f && progress[i] > progress[i - 1])
            steps.push_back(progress[i] - progress[i - 1]);
    // 570 objects at about 30 a frame; counting only the 300 descriptions would take 10.
    EXPECT_GE(steps.size(), 14u) << "a template's objects count against the frame's share";
    steps.pop_back();  // the last slice may be short
    const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
    // The largest step must stay under one and a half times the smallest. Were a template counted
    // as one object, frames with many templates would differ from the rest.
    EXPECT_LT(*hi, 1.5f * *lo) << "no jumps when a template is built";
}

TEST_F(ContentFixture, ABadObjectInASlicedParseIsReportedWithTheParsersPlace) {
    // Here the stray comma is inside the second object, and in the next scene after the last one,
    // where the fault belongs to the array and not to an object.
    scene("Torn", R"({"objects": [{"name": "A"}, {"name": "B", }, {"name": "C"}]})");
    scene("Trailing", R"({"objects": [{"name": "A"},]})");
    auto& sm = eng::SceneManager::instance();
    // The smallest budget there is. Both texts are longer than 20 bytes, yet the load must end
    // within 20 frames, so a slice has to take in more than its byte count when an object is
    // longer.
    sm.bytesParsedPerFrame = 1;
    for (const char* name : {"Torn", "Trailing"}) {
        SCOPED_TRACE(name);
        eng::log::Capture log;
        auto load = sm.loadAsync(name);
        for (int i = 0; i < 20 && !load->isDone(); ++i) world.frame(1.0 / 60);
        EXPECT_TRUE(load->failed());
        EXPECT_TRUE(log.contains("not valid JSON: [json.exception.parse_error"));
        // A is valid and comes before the fault, so it may have been parsed already, but it must
        // not reach the world.
        EXPECT_EQ(eng::GameObject::find("A"), nullptr);
    }
}

TEST_F(ContentFixture, SurvivorsStayAcrossLoads) {
    scene("One", R"({"objects": [{"name": "Keep"}, {"name": "Go"}]})");
    scene("Two", R"({"objects": [{"name": "New"}]})");
    ASSERT_NE(eng::SceneManager::instance().loadNow("One"), nullptr);
    // Marked before the next load, since loading Two is what clears away the rest of One.
    world.dontDestroyOnLoad(eng::GameObject::find("Keep"));
    ASSERT_NE(eng::SceneManager::instance().loadNow("Two"), nullptr);
    EXPECT_NE(eng::GameObject::find("Keep"), nullptr);
    EXPECT_EQ(eng::GameObject::find("Go"), nullptr);
    EXPECT_NE(eng::GameObject::find("New"), nullptr);
}

TEST_F(ContentFixture, ResourcesByPathAreCachedAndMissingOnesAreOneError) {
    dir.write("resources/texts/eng.txt", "hello\n");
    auto t1 = eng::Resources::load<eng::TextAsset>("texts/eng");
    auto t2 = eng::Resources::load<eng::TextAsset>("texts/eng");
    ASSERT_TRUE(t1);
    // Equal pointers show that both loads share one asset, not two equal copies.
    EXPECT_EQ(t1.get(), t2.get());
    eng::log::Capture log;
    EXPECT_FALSE(eng::Resources::load<eng::TextAsset>("texts/none"));
    EXPECT_FALSE(eng::Resources::load<eng::TextAsset>("texts/none"));
    // The path was asked for twice but reported once, so a lookup repeated every frame does not
    // flood the log.
    EXPECT_EQ(log.count("resource \"texts/none\" not found"), 1u);
    EXPECT_FALSE(eng::Resources::load<eng::TextAsset>("/etc/passwd"));
    EXPECT_FALSE(eng::Resources::load<eng::TextAsset>("texts/../../x"));
    // For assets that may be absent: the result is empty as with load(), but nothing is logged.
    EXPECT_FALSE(eng::Resources::tryLoad<eng::TextAsset>("quiet/none"));
    EXPECT_EQ(log.count("quiet/none"), 0u);
    dir.write("resources/broken.json", "{ nope");
    EXPECT_FALSE(eng::Resources::load<eng::Template>("broken"));
    EXPECT_TRUE(log.contains("resource \"broken\""));

    // The asset is in the cache already, yet the request is not done until a frame has run, so
    // callers see the same order of events whether or not it was loaded before.
    auto req = eng::Resources::loadAsync<eng::TextAsset>("texts/eng");
    EXPECT_FALSE(req->isDone);
    world.frame(1.0 / 60);
    EXPECT_TRUE(req->isDone);
    EXPECT_EQ(req->asset.get(), t1.get());
}

// Once a scene has drawn its first frame, templates only its load used are forgotten; one made
// later is read again and still builds, and one somebody holds stays shared.
TEST_F(ContentFixture, ASettledSceneDropsTheTemplatesOnlyItsLoadUsed) {
    dir.write("resources/Thing.json", kThing);
    dir.write("resources/Kept.json", R"({"name": "Kept"})");
    scene("Spawner", R"({"objects": [
      {"name": "S", "components": [{"type": "Probe", "spawn": "Thing"}]},
      {"template": "Thing", "name": "Placed"}]})");
    ASSERT_NE(eng::SceneManager::instance().loadNow("Spawner"), nullptr);
    // This handle is what keeps Kept in the cache; no object of the scene uses it.
    auto held = eng::Resources::load<eng::Template>("Kept");
    ASSERT_TRUE(held);
    // Changes the file behind the cache's back, so the child's name tells where a template came
    // from: Inner is the cached copy, Reread a new read.
    dir.write("resources/Thing.json", R"({"name": "Thing", "children": [{"name": "Reread"}]})");
    world.frame(1.0 / 60);
    // The loaded template is let go at the end of the statement, so the check does not itself keep
    // Thing alive past the next frame.
    EXPECT_EQ(eng::Resources::load<eng::Template>("Thing")->root["children"][0]["name"], "Inner")
        << "kept until the scene's first frame is over";
    world.frame(1.0 / 60);

    EXPECT_EQ(eng::Resources::load<eng::Template>("Kept").get(), held.get());
    auto* p = eng::GameObject::find("S")->getComponent<Probe>();
    // The field still works after its template was dropped, because the file is read again by
    // path. Had the cached copy been kept, the child would be Inner.
    eng::GameObject* made = eng::instantiate(p->spawn);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->transform().find("Reread"), nullptr);
    // Objects already built from a dropped template stay in the world.
    EXPECT_NE(eng::GameObject::find("Placed"), nullptr);
}

TEST(ContentPaths, OnlyPlainRelativePathsPass) {
    // Each path is paired with whether it may pass. Empty parts, "." and ".." are refused wherever
    // they stand, as are a leading or trailing slash and a backslash.
    const std::pair<const char*, bool> cases[] = {
        {"a/b/c", true},   {"InventoryItems/space0scene2/item7", true},
        {"", false},       {"/abs", false},
        {"a/../b", false}, {"..", false},
        {"a//b", false},   {"a/./b", false},
        {"a\\b", false},   {"a/", false}};
    for (const auto& [p, ok] : cases) EXPECT_EQ(eng::ContentPaths::isSafeRelative(p), ok) << p;
    // A name is stricter than a path: "a/b" passes as a relative path but not here.
    EXPECT_TRUE(eng::ContentPaths::isSafeName("Scene3"));
    EXPECT_FALSE(eng::ContentPaths::isSafeName("a/b"));
}
