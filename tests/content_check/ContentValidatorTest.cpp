// The content validator: every scene and every template must load, and every state index, item
// id and sound index it names must exist. A problem is one line naming the file, the object and
// the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/app/Modules.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/NameResolver.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TemplateParams.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/core/ContentNames.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/inventory/Items.h"

namespace fs = std::filesystem;
using eng::Json;

namespace {

// Fields that hold a state index, an item id or sound indices, by the game's names.
// Those given by name are looked up while loading: an unknown name fails the load.
const std::set<std::string>& kStateFields = gh::ContentNames::stateFields();
const std::set<std::string>& kItemFields = gh::ContentNames::itemFields();
const std::set<std::string> kSoundFields = {"sound", "soundOnSolve", "soundOnBreak", "soundInd",
                                            "killHeroSounds"};

struct Checker {
    int space = 0;
    std::string file;
    std::vector<std::string> problems;
    std::set<std::string> visitedTemplates;

    std::set<int> itemsGiven;

    int stateCount() const {
        return static_cast<int>(space == 1 ? gh::GameStates::space1Names().size()
                                           : gh::GameStates::space0Names().size());
    }
    // Item ids run from 1 to the size of the space's catalogue; 0 is no item.
    int itemCount() const {
        return static_cast<int>(gh::Items::items()[space == 1 ? 1 : 0].size());
    }

    void problem(const std::string& object, const std::string& field, const std::string& what) {
        problems.push_back(file + ": object \"" + object + "\", field \"" + field + "\": " + what +
                           (src.empty() ? "" : " (" + src + ")"));
    }

    void checkValue(const std::string& object, const std::string& field, const Json& given) {
        // Names as the loader reads them; an unknown one fails the load and is reported there.
        Json scratch;
        eng::LoadContext names(file);
        names.setNameDomain(space);
        const Json* resolved = eng::NameResolver::resolve(field, given, scratch, names);
        if (!resolved) return;
        const Json& v = *resolved;
        if (v.is_array()) {
            for (const auto& e : v) checkValue(object, field, e);
            return;
        }
        if (!v.is_number_integer()) return;
        const int n = v.get<int>();
        if (kStateFields.count(field) && (n < 0 || n >= stateCount()))
            problem(object, field,
                    "state " + std::to_string(n) + " is not a state of game space " +
                        std::to_string(space));
        if (field == "itemForAddID" && n > 0) itemsGiven.insert(n);
        if (kItemFields.count(field) && (n < 0 || n > itemCount()))
            problem(object, field,
                    "item " + std::to_string(n) + " is not an item of game space " +
                        std::to_string(space));
        if (kSoundFields.count(field) && n != 0 &&
            !eng::ContentPaths::locate("SoundManager/Sounds/S" + std::to_string(n),
                                       {".wav", ".ogg", ".flac"}))
            problem(object, field, "no sound S" + std::to_string(n));
    }

    // The source line of the object being walked, when a generated scene gives one.
    std::string src;

    // Walks an object description (and the templates it uses) looking at the named fields.
    void walk(const Json& d, const std::string& path) {
        if (!d.is_object()) return;
        const std::string outerSrc = src;
        if (d.contains("src") && d["src"].is_string()) src = d["src"].get<std::string>();
        const std::string name =
            path + (d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>()
                                                                : std::string("?"));
        if (d.contains("template") && d["template"].is_string()) {
            const auto t = d["template"].get<std::string>();
            auto tpl = eng::Resources::tryLoad<eng::Template>(t);
            // A template with parameters is walked once per instance, as that one makes it.
            const bool perInstance = tpl && tpl->root.is_object() && tpl->root.contains("params");
            if (tpl && (perInstance || visitedTemplates.insert(t).second)) {
                Json scratch;
                eng::LoadContext at(file), inner(tpl->file);
                const Json* root = eng::TemplateParams::expand(
                    *tpl, d.contains("params") ? &d["params"] : nullptr, scratch, at, inner);
                const std::string keep = file;
                const std::string keepSrc = src;
                file = tpl->file;
                if (!perInstance) src.clear();
                if (root) walk(*root, "");
                src = keepSrc;
                file = keep;
            }
        }
        auto components = [&](const Json& list) {
            if (!list.is_array()) return;
            for (const auto& c : list) {
                if (!c.is_object()) continue;
                for (auto it = c.begin(); it != c.end(); ++it) {
                    checkValue(name, it.key(), it.value());
                    // Entries of lists of records (state values with their sounds), also
                    // those merged into a template's list.
                    const Json& v = it.value();
                    const Json& records = v.is_object() && v.contains("items") ? v["items"] : v;
                    if (records.is_array())
                        for (const auto& e : records)
                            if (e.is_object())
                                for (auto f = e.begin(); f != e.end(); ++f)
                                    checkValue(name, f.key(), f.value());
                }
            }
        };
        if (d.contains("components")) components(d["components"]);
        if (d.contains("overrides") && d["overrides"].is_array())
            for (const auto& o : d["overrides"])
                if (o.is_object() && o.contains("components")) components(o["components"]);
        if (d.contains("children") && d["children"].is_array())
            for (const auto& ch : d["children"]) walk(ch, name + "/");
        src = outerSrc;
    }
};

Json readJson(const fs::path& p) {
    std::ifstream in(p);
    return Json::parse(in, nullptr, false);
}

bool looksLikeTemplate(const Json& j) {
    return j.is_object() &&
           (j.contains("components") || j.contains("children") || j.contains("template"));
}

int spaceOf(const Json& scene) {
    // A play scene names its space through its GameSpaceStarter; others count as space 0.
    for (const auto& o : scene.value("objects", Json::array()))
        for (const auto& c : o.value("components", Json::array()))
            if (c.value("type", "") == "GameSpaceStarter") return c.value("space", 0);
    return 0;
}

struct Validator : ::testing::Test {
    static void SetUpTestSuite() {
        eng::registerEngineTypes();
        gh::registerGameTypes();
    }
    void SetUp() override { eng::Prefs::instance().openMemory(); }
};

}  // namespace

TEST_F(Validator, EverySceneLoadsAndNamesOnlyRealStatesItemsAndSounds) {
    const fs::path scenes = eng::ContentPaths::scenes();
    int count = 0;
    for (const auto& e : fs::directory_iterator(scenes)) {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        ++count;
        eng::World world;
        eng::AppOptions options;
        options.headless = true;
        eng::addEngineSystems(world, options);
        eng::log::Capture log;
        const bool loaded = eng::SceneManager::instance().loadNow(name) != nullptr;
        for (const auto& l : log.lines())
            if (l.rfind("error: ", 0) == 0) ADD_FAILURE() << l;
        EXPECT_TRUE(loaded);

        Checker c;
        const Json doc = readJson(e.path());
        c.space = spaceOf(doc);
        c.file = e.path().string();
        for (const auto& o : doc.value("objects", Json::array())) c.walk(o, "");
        for (const auto& p : c.problems) ADD_FAILURE() << p;
        // The second space is all in its one play scene: every item of its catalogue can be
        // found there (test rooms borrow the space without its items).
        if (name == "Scene3") {
            for (const auto& item : gh::Items::items()[1]) {
                EXPECT_TRUE(c.itemsGiven.count(item.ind))
                    << "no object in " << name << " gives item " << item.ind << " " << item.name;
            }
        }
        // Run a few frames: start-up code of the scene's components must not log errors.
        log.clear();
        for (int i = 0; i < 5; ++i) world.frame(1.0 / 60.0);
        for (const auto& l : log.lines())
            if (l.rfind("error: ", 0) == 0) ADD_FAILURE() << "while running: " << l;
    }
    EXPECT_GT(count, 0);
}

TEST_F(Validator, EveryTemplateCanBeMade) {
    const fs::path root = eng::ContentPaths::content() / "resources";
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".json") continue;
        const Json j = readJson(e.path());
        if (!looksLikeTemplate(j)) continue;
        auto rel = fs::relative(e.path(), root).replace_extension("").generic_string();
        SCOPED_TRACE(rel);
        ++count;
        eng::World world;
        eng::AppOptions options;
        options.headless = true;
        eng::addEngineSystems(world, options);
        eng::log::Capture log;
        auto tpl = eng::Resources::load<eng::Template>(rel);
        ASSERT_TRUE(tpl);
        EXPECT_NE(eng::instantiate(*tpl), nullptr);
        for (const auto& l : log.lines())
            if (l.rfind("error: ", 0) == 0) ADD_FAILURE() << l;
        Checker c;
        c.space = rel.find("space1scene3") != std::string::npos ? 1 : 0;
        c.file = e.path().string();
        c.walk(j, "");
        for (const auto& p : c.problems) ADD_FAILURE() << p;
    }
    EXPECT_GT(count, 0);
}

TEST_F(Validator, EachIndexCheckCatchesItsPlantedFault) {
    const struct {
        const char* fault;
        const char* object;
        const char* expected;
    } cases[] = {
        {"state past the catalogue",
         R"({"name": "lamp", "components": [{"type": "ActivePropSkinComponent", "actionID": 9999}]})",
         "object \"lamp\", field \"actionID\": state 9999 is not a state of game space 0"},
        {"item past the catalogue",
         R"({"name": "key", "components": [{"type": "ActionOnTouchChangeStateAddItem", "itemForAddID": 99}]})",
         "object \"key\", field \"itemForAddID\": item 99 is not an item of game space 0"},
        {"sound that does not exist",
         R"({"name": "bell", "components": [{"type": "SoundOnConcreteStateNew", "sound": 99999}]})",
         "object \"bell\", field \"sound\": no sound S99999"},
        {"sound in a merged record",
         R"({"name": "bell", "components": [{"type": "ActivePropSkinComponent",
             "stateValue": {"mergeBy": "value", "items": [{"value": 1, "sound": 99999}]}}]})",
         "field \"sound\": no sound S99999"},
        {"state passed to a template, with the source line",
         R"({"name": "Room", "src": "house.txt:7", "children": [
             {"template": "House/Kit/DoorHinged", "params": {"state": 9999}}]})",
         "field \"actionID\": state 9999 is not a state of game space 0 (house.txt:7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Checker checker;
        checker.file = "planted.json";
        checker.walk(Json::parse(c.object), "");
        ASSERT_FALSE(checker.problems.empty());
        EXPECT_NE(checker.problems[0].find(c.expected), std::string::npos) << checker.problems[0];
    }
    // Given by name, a state is looked up as the loader would.
    Checker named;
    named.file = "planted.json";
    named.walk(Json::parse(R"({"template": "House/Kit/DoorHinged",
                               "params": {"state": "doorState_new1"}})"),
               "");
    EXPECT_TRUE(named.problems.empty());
}
