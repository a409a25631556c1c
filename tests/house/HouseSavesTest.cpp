// The test saves of the house: each names only states the catalogue has, wakes the hero in the
// room where its stretch of the main line begins, and its hint points at that stretch.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/HouseSave.h"
#include "game/ui/HintManager.h"
#include "support/GameWorld.h"

namespace {

// Returns the state names the save sets (keys "<state>space0scene2").
std::vector<std::string> applySave(const std::string& file) {
    std::vector<std::string> keys, states;
    std::string error;
    EXPECT_TRUE(gh::applyHouseSave(file, keys, error)) << error;
    const std::string suffix = "space0scene2";
    for (const auto& key : keys)
        if (key.size() > suffix.size() && key.rfind(suffix, 0) != 0 &&
            key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            key.rfind("posHero", 0) != 0)
            states.push_back(key.substr(0, key.size() - suffix.size()));
    return states;
}

}  // namespace

TEST(HouseSaves, EachEastSaveWakesTheHeroWhereItsStretchBegins) {
    test::registerAllTypes();
    gh::registerGameCommands();
    const struct {
        const char* save;
        const char* room;
        int item;  // one it must bring, or 0
    } cases[] = {
        {"houseK14", "K8", 0},   {"behindPicture", "K18", 0}, {"upperFloor", "K23", 23},
        {"chest", "K29", 28},    {"zoneMain", "zmCourt", 0},  {"eastWing", "caveUp", 0},
        {"northHall", "K8", 25}, {"symbolRoom", "K27", 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save);
        eng::World world;
        test::startHeadlessGame(world, 0);
        const auto states =
            applySave(std::string(GH_CONTENT_DIR) + "/house/saves/" + c.save + ".txt");
        ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
        for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);
        for (const auto& s : states)
            EXPECT_EQ(eng::Console::instance().runNow("state " + s).errorText, "") << s;
        std::string hero;
        for (const auto& l : eng::Console::instance().runNow("rooms").lines)
            if (l.size() > 5 && l.compare(l.size() - 5, 5, " hero") == 0) hero = l;
        EXPECT_EQ(hero.rfind(std::string("room ") + c.room + " ", 0), 0u) << hero;
        if (c.item) {
            EXPECT_TRUE(gh::InventoryManager::Instance->isItemInInventory(c.item)) << c.item;
        }
        eng::Prefs::instance().deleteAll();
    }
}

// A save carries the hint list's progress with it, so the hint button shows the step its stretch
// begins with rather than the first step whose state the save happens not to name.
TEST(HouseSaves, EachSavesHintIsTheStepItsStretchBeginsWith) {
    test::registerAllTypes();
    gh::registerGameCommands();
    const struct {
        const char* save;
        int action;
    } cases[] = {
        {"zone0Gallery", 93}, {"zone0Maze", 143},     {"houseCell", 144}, {"zone1", 151},
        {"houseK14", 112},    {"behindPicture", 174}, {"northHall", 191}, {"upperFloor", 196},
        {"chest", 205},       {"zoneMain", 215},      {"eastWing", 235},  {"symbolRoom", 85},
        {"finale", 249},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save);
        eng::World world;
        test::startHeadlessGame(world, 0);
        applySave(std::string(GH_CONTENT_DIR) + "/house/saves/" + c.save + ".txt");
        ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
        for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);
        gh::HintManager& hints = *gh::HintManager::Instance;
        hints.findCurrAction();
        const gh::HintDataListNew* a = hints.currActionData();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->actionInd, c.action);
        eng::Prefs::instance().deleteAll();
    }
}
