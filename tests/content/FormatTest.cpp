// What the content format gives large scenes: template parameters, numbers given by name, the
// n-th component of a type in an override, and lists merged by key.

#include <gtest/gtest.h>

#include <map>

#include "engine/content/ContentPaths.h"
#include "engine/content/CoreTypes.h"
#include "engine/content/NameResolver.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace {

// A plain record, not a component: it is the element type of Rig::marks. A field that the JSON
// leaves out keeps the value given here, which the merge test relies on when it expects `on` to be
// false.
struct Mark {
    int value = 0;
    bool on = false;
    int sound = 0;
};

// Carries one field for each kind of value the tests need. `actionID` and `keys` are in the list
// handed to NameResolver, so strings in them are looked up. `count` and `label` are not in it, so
// "doorA" in `label` stays text.
struct Rig : eng::Component {
    int actionID = 0;
    int count = 0;
    std::string label;
    std::vector<int> keys;
    std::vector<Mark> marks;
};

// Two sets of names, as the game has one per game space.
const std::map<int, std::map<std::string, int>> kNames = {
    {0, {{"doorA", 5}, {"doorB", 6}, {"key2", 2}}}, {1, {{"doorA", 9}}}};

// Gives each test an empty content folder, a world and a name resolver of its own. Tests write
// templates into `dir`, then call load() or expectError() and look at the result through rig().
struct FormatFixture : ::testing::Test {
    // Runs once for the suite, because the registry is a single shared instance and the types stay
    // the same from test to test.
    static void SetUpTestSuite() {
        eng::registerContentCore();
        auto& r = eng::TypeRegistry::instance();
        // The strings are the keys used in the JSON, and they come back in error texts such as
        // "records of Mark have no plain field".
        r.structure<Mark>("Mark")
            .field("value", &Mark::value)
            .field("on", &Mark::on)
            .field("sound", &Mark::sound);
        r.component<Rig>("Rig")
            .field("actionID", &Rig::actionID)
            .field("count", &Rig::count)
            .field("label", &Rig::label)
            .field("keys", &Rig::keys)
            .field("marks", &Rig::marks);
    }
    // The paths must point at the temporary folder before a test loads anything. Clearing the
    // cache keeps a template loaded earlier from standing in for the file a test writes under the
    // same name.
    void SetUp() override {
        eng::ContentPaths::set(dir.path(), "");
        dir.write("tags.json", R"({"tags": {}})");
        eng::Resources::clearCache();
        eng::SceneManager::instance();
        // Takes the names of the fields that accept names, the lookup itself, and a function that
        // reads the domain from the scene's JSON.
        eng::NameResolver::install(
            {"actionID", "keys"},
            [](const std::string&, const std::string& name, int domain,
               std::string& why) -> std::optional<int> {
                // A scene without a "space" has domain -1 and uses set 0. The message below prints
                // the domain as it came in, so an unknown name there is reported "in domain -1". A
                // domain of 2 or more would make at() throw, since kNames holds just 0 and 1.
                const auto& names = kNames.at(domain < 0 ? 0 : domain);
                if (auto it = names.find(name); it != names.end()) return it->second;
                why = "no state \"" + name + "\" in domain " + std::to_string(domain);
                return std::nullopt;
            },
            [](const eng::Json& scene) {
                return scene.contains("settings") ? scene["settings"].value("space", -1) : -1;
            });
    }
    // Resolver and paths are global, so they are put back for the suites that run after this one.
    // The cache goes last, so that no template read from the temporary folder outlives the test.
    void TearDown() override {
        eng::NameResolver::uninstall();
        eng::ContentPaths::set(GH_CONTENT_DIR, GH_ASSET_DIR);
        eng::Resources::clearCache();
    }
    // `objects` is the inside of a JSON array: objects split by commas, without the brackets.
    // Every call writes the same S.json again, so a test can load several scenes in turn.
    eng::Scene* load(const std::string& objects, const std::string& settings = "{}") {
        dir.write("scenes/S.json",
                  R"({"settings": )" + settings + R"(, "objects": [)" + objects + "]}");
        return eng::SceneManager::instance().loadNow("S");
    }
    // Returns the n-th Rig of the named object, counted from 0, or null if there is no such object
    // or it has too few. For "Twin" with two Rigs, n = 1 gives the second and n = 2 gives null.
    static Rig* rig(const char* name, std::size_t n = 0) {
        auto* go = eng::GameObject::find(name);
        if (!go) return nullptr;
        auto all = go->getComponents<Rig>();
        return n < all.size() ? all[n] : nullptr;
    }
    // Loads `objects`, which must fail with a line that holds `expected` and names the file.
    void expectError(const std::string& objects, const std::string& expected,
                     const std::string& settings = "{}") {
        // The capture has to exist before the load, or the lines the load writes would be missed.
        eng::log::Capture log;
        EXPECT_EQ(load(objects, settings), nullptr);
        bool found = false;
        // Goes through all the lines and does not stop at the first match, so every line with the
        // expected text must also name a file.
        for (const auto& l : log.lines())
            if (l.find(expected) != std::string::npos) {
                found = true;
                EXPECT_NE(l.find(".json"), std::string::npos) << l;
            }
        EXPECT_TRUE(found) << "no line with: " << expected;
    }
    // Members are destroyed in reverse order, so the world goes before the folder its content came
    // from.
    test::TempDir dir;
    eng::World world;
};

// Uses `state` in four places: a plain field, a list entry, a child's component and the parameters
// of a nested template. A default of null marks `label` as required, so an instance that leaves it
// out fails to load.
const char* kDoor = R"({"name": "$name", "params": {"state": 5, "name": "Door", "label": null},
  "components": [{"type": "Rig", "actionID": "$state", "label": "$label", "keys": ["$state", 1]}],
  "children": [{"name": "Leaf", "components": [{"type": "Rig", "actionID": "$state"}]},
               {"template": "Knob", "params": {"size": "$state"}}]})";
// Its parameter is called `size`, not `state`, and its default of 1 differs from the door's 5. A
// knob holding 1 therefore shows that nothing was passed in.
const char* kKnob = R"({"name": "Knob", "params": {"size": 1},
  "components": [{"type": "Rig", "actionID": "$size"}]})";

}  // namespace

TEST_F(FormatFixture, TemplateParametersTakeDefaultsOrTheInstancesValues) {
    dir.write("resources/Door.json", kDoor);
    dir.write("resources/Knob.json", kKnob);
    // The first door gives just the required label and falls back to state 5 and the name "Door".
    // The second replaces all three values.
    ASSERT_NE(load(R"({"template": "Door", "params": {"label": "first"}},
                      {"template": "Door", "params": {"state": 7, "name": "Second", "label": "x"}})"),
              nullptr);
    // Stops the test here if either is missing, as the lines below dereference both.
    ASSERT_TRUE(rig("Door") && rig("Second"));
    EXPECT_EQ(rig("Door")->actionID, 5);
    EXPECT_EQ(rig("Door")->label, "first");
    EXPECT_EQ(rig("Door")->keys, (std::vector<int>{5, 1}));
    EXPECT_EQ(rig("Second")->actionID, 7);
    auto* second = eng::GameObject::find("Second");
    // Children written inside the template see its parameters directly, without passing them on.
    EXPECT_EQ(second->transform().find("Leaf")->gameObject().getComponent<Rig>()->actionID, 7);
    // The knob gets the door's value only because the door passes it on.
    EXPECT_EQ(second->transform().find("Knob")->gameObject().getComponent<Rig>()->actionID, 7);
    // Made by code, a template takes its defaults.
    auto knob = eng::Resources::load<eng::Template>("Knob");
    ASSERT_TRUE(knob);
    auto* made = eng::instantiate(*knob);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getComponent<Rig>()->actionID, 1);
}

TEST_F(FormatFixture, TemplateParameterFaultsNameTheirPlace) {
    dir.write("resources/Door.json", kDoor);
    dir.write("resources/Knob.json", kKnob);
    // The use is misspelt in a child, so the error has to give the path "T/Leaf" as well as the
    // component's index and field.
    dir.write("resources/Typo.json", R"({"name": "T", "params": {"state": 1},
      "children": [{"name": "Leaf", "components": [{"type": "Rig", "count": "$sate"}]}]})");
    // Passes `state` to Knob, which declares just `size`. Having a `state` in the outer template
    // does not make it a parameter of the inner one.
    dir.write("resources/Nested.json", R"({"name": "N", "params": {"state": 2},
      "children": [{"template": "Knob", "params": {"state": "$state"}}]})");
    const struct {
        const char* what;
        const char* objects;
        const char* expected;
    } cases[] = {
        {"unknown parameter", R"({"template": "Door", "params": {"label": "", "stat": 1}})",
         "object \"Door\", field \"params\": the template Door has no parameter \"stat\""},
        {"missing parameter", R"({"template": "Door"})",
         "the template Door needs a value for its parameter \"label\""},
        {"undeclared use", R"({"template": "Typo"})",
         "object \"T/Leaf\", field \"components[0].count\": no parameter \"sate\""},
        {"not handed down", R"({"template": "Nested"})",
         "the template Knob has no parameter \"state\""},
        {"values not an object", R"({"template": "Knob", "params": [1]})",
         "expected an object of parameter values"},
        {"params without a template", R"({"name": "X", "params": {"a": 1}})",
         "\"params\" gives a template's parameters: it needs a \"template\""},
    };
    // The trace adds the row's name to a failure, since all rows fail at the same lines of
    // expectError.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectError(c.objects, c.expected);
    }
}

TEST_F(FormatFixture, NumbersMayBeGivenByNameInTheScenesDomain) {
    dir.write("resources/Door.json", kDoor);
    dir.write("resources/Knob.json", kKnob);
    // Covers a name in a field, names mixed with numbers in a list, and a name handed in as a
    // template parameter.
    ASSERT_NE(load(R"({"name": "A", "components": [{"type": "Rig", "actionID": "doorB",
                        "keys": ["key2", 4, "doorA"], "label": "doorA"}]},
                      {"name": "B", "components": [{"type": "Rig", "actionID": 3}]},
                      {"template": "Door", "params": {"state": "doorA", "label": ""}})"),
              nullptr);
    EXPECT_EQ(rig("A")->actionID, 6);
    // With no "space" the names come from set 0: "key2" is 2, the plain 4 stays, and "doorA" is 5.
    EXPECT_EQ(rig("A")->keys, (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(rig("A")->label, "doorA") << "only the fields that hold such numbers";
    EXPECT_EQ(rig("B")->actionID, 3) << "a number still works";
    EXPECT_EQ(rig("Door")->actionID, 5);
    // The name went through two templates, from `state` to `size` to `actionID`, and was still
    // resolved at the end.
    EXPECT_EQ(eng::GameObject::find("Knob")->getComponent<Rig>()->actionID, 5);
    // A scene of the other domain looks its names up there, its templates too.
    ASSERT_NE(load(R"({"name": "A", "components": [{"type": "Rig", "actionID": "doorA"}]},
                      {"template": "Door", "params": {"state": "doorA", "label": ""}})",
                   R"({"space": 1})"),
              nullptr);
    // In set 1 "doorA" is 9. The cache was not cleared since the first scene, so the 5 found there
    // for the same template must not stick.
    EXPECT_EQ(rig("A")->actionID, 9);
    EXPECT_EQ(rig("Door")->actionID, 9);

    expectError(R"({"name": "X", "components": [{"type": "Rig", "actionID": "doorC"}]})",
                "object \"X\", component Rig, field \"actionID\": no state \"doorC\" in domain -1");
    expectError(R"({"name": "X", "components": [{"type": "Rig", "keys": [1, "doorC"]}]})",
                "field \"keys\": no state \"doorC\"");
    // "doorB" exists in set 0 alone. The lookup in domain 1 must fail and not fall back to the
    // other set.
    expectError(R"({"name": "X", "components": [{"type": "Rig", "actionID": "doorB"}]})",
                R"(no state "doorB" in domain 1)", R"({"space": 1})");
}

TEST_F(FormatFixture, AnOverrideAddressesTheNthComponentOfAType) {
    // The two Rigs differ in `count`, so an override that lands on the wrong one shows up.
    dir.write("resources/Twin.json", R"({"name": "Twin", "components": [
      {"type": "Rig", "count": 1}, {"type": "Rig", "count": 2}],
      "children": [{"name": "Leaf", "components": [{"type": "Rig"}, {"type": "Rig"}]}]})");
    ASSERT_NE(
        load(R"({"template": "Twin", "components": [{"type": "Rig", "nth": 0, "label": "a"}],
      "overrides": [{"components": [{"type": "Rig", "nth": 1, "count": 20}]},
                    {"path": "Leaf", "components": [{"type": "Rig", "nth": 1, "count": 7}]}]})"),
        nullptr);
    // The override named just `label`, so the template's count of 1 has to survive.
    EXPECT_EQ(rig("Twin", 0)->count, 1);
    EXPECT_EQ(rig("Twin", 0)->label, "a");
    EXPECT_EQ(rig("Twin", 1)->count, 20);
    EXPECT_EQ(rig("Leaf", 0)->count, 0);
    EXPECT_EQ(rig("Leaf", 1)->count, 7);
    EXPECT_EQ(eng::GameObject::find("Twin")->getComponents<Rig>().size(), 2u) << "none added";

    // Two Rigs have indexes 0 and 1, so 2 is the first index out of range.
    expectError(
        R"({"template": "Twin", "overrides": [{"components": [{"type": "Rig", "nth": 2}]}]})",
        "nth\": the object has 2 Rig component(s), so none at index 2");
    expectError(
        R"({"template": "Twin", "overrides": [{"components": [{"type": "Rig", "nth": -1}]}]})",
        "expected a component index");
    expectError(R"({"name": "X", "components": [{"type": "Rig", "nth": 0}]})",
                "\"nth\" picks a component of a template's object");
    expectError(R"({"template": "Twin", "overrides": [{"path": "Leaf", "params": {}}]})",
                "\"params\" belongs to the instance itself");
}

TEST_F(FormatFixture, AnOverrideMergesAListOfRecordsByKey) {
    dir.write("resources/Prop.json", R"({"name": "Prop", "components": [{"type": "Rig",
      "marks": [{"value": 1, "sound": 4}, {"value": 2, "sound": 5}]}]})");
    // Key 2 is already in the template's list, so its record is changed in place. Key 3 is new and
    // goes to the end, while the record with key 1 is left alone. That gives three records, in the
    // order 1, 2, 3.
    ASSERT_NE(load(R"({"template": "Prop", "overrides": [{"components": [{"type": "Rig",
      "marks": {"mergeBy": "value", "items": [{"value": 2, "on": true}, {"value": 3, "sound": 9}]}}]}]})"),
              nullptr);
    const auto& m = rig("Prop")->marks;
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].sound, 4);
    EXPECT_FALSE(m[0].on);
    EXPECT_EQ(m[1].sound, 5) << "a merged entry keeps the fields it does not name";
    EXPECT_TRUE(m[1].on);
    EXPECT_EQ(m[2].value, 3);
    EXPECT_EQ(m[2].sound, 9);

    // Builds an instance of Prop whose override sets a single field, so the rows below differ just
    // in the field and its merge object.
    auto merging = [](const std::string& field, const std::string& how) {
        return R"({"template": "Prop", "overrides": [{"components": [{"type": "Rig", ")" + field +
               R"(": )" + how + "}]}]}";
    };
    const struct {
        const char* what;
        // A std::string, because merging() returns a temporary and a bare pointer into it would
        // dangle once the table is built.
        std::string objects;
        const char* expected;
    } cases[] = {
        {"no such key", merging("marks", R"({"mergeBy": "valu", "items": []})"),
         "records of Mark have no plain field \"valu\""},
        {"item without its key",
         merging("marks", R"({"mergeBy": "value", "items": [{"on": true}]})"),
         "marks.items[0]\": each merged record gives its key \"value\""},
        {"not a list of records", merging("count", R"({"mergeBy": "value", "items": []})"),
         "\"mergeBy\" merges lists of records"},
        {"list of numbers", merging("keys", R"({"mergeBy": "value", "items": []})"),
         "\"mergeBy\" merges lists of records"},
        {"misspelt items", merging("marks", R"({"mergeBy": "value", "itms": []})"),
         "unknown key \"itms\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bad merges run against a Prop without marks. The good Prop was loaded above, so the
        // cache must be cleared for the new file to be read.
        dir.write("resources/Prop.json", R"({"name": "Prop", "components": [{"type": "Rig"}]})");
        eng::Resources::clearCache();
        expectError(c.objects, c.expected);
    }
}
