// The first stretch of the house, played from a new game through the console as a player plays
// it: the waking and the girl's first dialogue, the first door, the blue crystal, the zone-0 slot,
// the gallery, the freezing ball, the mask, door 3 and the fake wardrobe that carries the hero to
// the K1 cell. The hunter that breaks the first door and leaves key 33 in its ice is stood in for
// by setting its states as it would.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/core/GameStates.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"
#include "game/inventory/InventoryManager.h"
#include "game/ui/HintManager.h"
#include "support/GameWorld.h"

namespace {

// The keys of a test save: (key, value, type) per "pref" line.
struct SaveLine {
    std::string key, value, type;
};
std::vector<SaveLine> readSave(const std::string& name) {
    std::ifstream in(std::string(GH_CONTENT_DIR) + "/house/saves/" + name + ".txt");
    EXPECT_TRUE(in) << name;
    std::vector<SaveLine> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("pref ", 0) != 0) continue;
        std::istringstream ws(line.substr(5));
        SaveLine s;
        ws >> s.key >> s.value >> s.type;
        out.push_back(s);
    }
    return out;
}

struct HouseWest : ::testing::Test {
    eng::World world;
    void SetUp() override {
        test::registerAllTypes();
        gh::registerGameCommands();
        test::startHeadlessGame(world, 0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    eng::Console::Io run(const std::string& line) {
        auto io = eng::Console::instance().runNow(line);
        // A command that acts over frames (a click) runs its course first.
        for (int i = 0; io.waitUntil && i < 600 && !io.waitUntil(); ++i) frames(1);
        frames(5);
        return io;
    }
    void ok(const std::string& line) {
        const auto io = run(line);
        EXPECT_EQ(io.errorText, "") << line;
    }
    // A door reads as moving (no value) until it has swung.
    void touchDoor(const std::string& door) {
        ok("touch " + door + " hand");
        frames(2 * 60);
    }
    int state(const char* name) {
        const auto io = run(std::string("state ") + name);
        if (io.lines.empty()) {
            ADD_FAILURE() << name << ": " << io.errorText;
            return -1;
        }
        const auto& l = io.lines.front();
        return std::stoi(l.substr(l.rfind(' ') + 1));
    }
    bool panelShown(const std::string& panel) {
        const auto io = run("ui");
        return std::find(io.lines.begin(), io.lines.end(), "panel " + panel) != io.lines.end();
    }
    // Pages through the open dialogue until it closes.
    void readDialogue() {
        for (int i = 0; i < 40 && panelShown("SpiritDialogPanel"); ++i) {
            const auto io = run("ui");
            const bool pressable = std::any_of(io.lines.begin(), io.lines.end(), [](auto& l) {
                return l.rfind("button NextClozeBtn ", 0) == 0;
            });
            if (pressable) run("click NextClozeBtn");
            frames(20);
        }
        EXPECT_FALSE(panelShown("SpiritDialogPanel"));
    }
    bool hasItem(int item) { return gh::InventoryManager::Instance->isItemInInventory(item); }
    // Puts `item` in the hand as the inventory's cell button does.
    void takeToHand(int item) {
        const auto io = run("inventory");
        for (const auto& l : io.lines)
            if (l.rfind("cell ", 0) == 0) {
                int cell = 0, id = 0, n = 0;
                if (std::sscanf(l.c_str(), "cell %d %d %d", &cell, &id, &n) == 3 && id == item) {
                    ok("inventory press " + std::to_string(cell));
                    return;
                }
            }
        ADD_FAILURE() << "item " << item << " is not in the inventory";
    }
    std::string heroRoom() {
        for (const auto& l : run("rooms").lines)
            if (l.size() > 5 && l.compare(l.size() - 5, 5, " hero") == 0)
                return l.substr(5, l.find(' ', 5) - 5);
        return "";
    }
    void startFromSave(const char* save, const char* room);
    bool heroHasControl() {
        const auto* lm = gh::LocationManager::Instance.get();
        return lm && lm->isEqualGameControlType(gh::LocationManager::GameControlType::basic) &&
               panelShown("GameControl");
    }
};

}  // namespace

TEST_F(HouseWest, TheFirstStretchPlaysFromANewGame) {
    ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
    // The waking: the girl's first dialogue, then the hero may move and the guide starts.
    for (int i = 0; i < 60 && !panelShown("SpiritDialogPanel"); ++i) frames(15);
    ASSERT_TRUE(panelShown("SpiritDialogPanel")) << "the first dialogue never opened";
    EXPECT_EQ(heroRoom(), "z0Start");
    EXPECT_EQ(state("devka1"), 2);
    readDialogue();
    EXPECT_EQ(state("devka1"), 3);
    auto shown = [](const char* name) {
        const eng::GameObject* go = eng::GameObject::find(name);
        return go && go->activeInHierarchy();
    };
    EXPECT_FALSE(shown("devka1Zone0")) << "told, she is no longer pressed";
    EXPECT_TRUE(shown("devka1Zone0_prop/figure")) << "she stays by him while he comes to";
    for (int i = 0; i < 60 && !heroHasControl(); ++i) frames(15);
    ASSERT_TRUE(heroHasControl()) << "no control after the first dialogue";
    EXPECT_TRUE(shown("devka1Zone0_prop/figure")) << "she fades as he gets up, not before";
    frames(2 * 60);
    EXPECT_FALSE(shown("devka1Zone0_prop/figure"));
    EXPECT_TRUE(panelShown("GuideRotate")) << "the start guide shows how to look round";

    // The first door opens by its touch; the hunter breaks it and the girl has advice.
    touchDoor("doorState_new1");
    EXPECT_EQ(state("doorState_new1"), 4);
    ok("state doorState_new1 3");
    EXPECT_EQ(state("devka2"), 2);
    ok("touch devka2Zone0 hand");
    EXPECT_TRUE(panelShown("SpiritDialogPanel"));
    readDialogue();
    EXPECT_EQ(state("devka2"), 2) << "her advice stays until the crystal is placed";

    // The blue crystal: one press on the rock of K0, and the guide points at the inventory.
    ok("goto K0");
    ok("touch skalaSinK0 hand");
    EXPECT_EQ(state("skalaSin_K0"), 2);
    EXPECT_TRUE(hasItem(17));
    EXPECT_EQ(state("startArrowHint"), 2);
    EXPECT_TRUE(panelShown("GuideHandToInventory"));

    // The zone-0 slot: nothing happens with an empty hand; the crystal placed wakes the ball.
    ok("touch kristalSlotZone0 hand");
    EXPECT_EQ(state("kristtalSlot_Zone0"), 1);
    takeToHand(17);
    ok("touch kristalSlotZone0 hand");
    EXPECT_EQ(state("kristtalSlot_Zone0"), 3);
    EXPECT_FALSE(hasItem(17));
    EXPECT_EQ(state("slotMagiya_zone0"), 2);
    EXPECT_EQ(state("startArrowHint"), 3);
    EXPECT_EQ(state("devka2"), 3);
    EXPECT_EQ(state("devka3"), 2);
    ok("touch kristalSlotZone0 hand");
    EXPECT_EQ(state("kristtalSlot_Zone0"), 3) << "the crystal stays until the ball is taken";
    EXPECT_FALSE(hasItem(17));

    // The gallery, the freezing ball's page, the ball, the mask.
    ok("goto z0Upper");
    ok("tp 0 4.02 13 90");
    frames(10);
    EXPECT_EQ(state("startArrowHint"), 4);
    ok("touch frozePageZone0 hand");
    frames(30);
    EXPECT_EQ(state("sawHintFroze"), 2);
    EXPECT_EQ(state("startArrowHint"), 5);
    ok("panel close");
    frames(10);
    ok("touch magiyaSlotZone0 hand");
    EXPECT_EQ(state("slotMagiya_zone0"), 3);
    EXPECT_EQ(state("haveMagicFroze"), 2);
    EXPECT_EQ(state("startArrowHint"), 6);
    ok("touch maskaZone0 hand");
    EXPECT_EQ(state("maskaZone0"), 2);
    EXPECT_EQ(state("haveMaska"), 2);

    // With the ball found the crystal may come back out; the hero keeps it for now.
    ok("goto z0Hall");
    ok("touch kristalSlotZone0 hand");
    EXPECT_EQ(state("kristtalSlot_Zone0"), 1);
    EXPECT_TRUE(hasItem(17));

    // The hunter frozen and its ice broken leaves key 33; door 3 takes it.
    ok("state mnogolikStateZone0 3");
    ok("inventory add 33");
    EXPECT_EQ(state("devka4"), 2);
    takeToHand(33);
    touchDoor("door3Zone0");
    EXPECT_EQ(state("door3Zone0"), 2);
    EXPECT_EQ(state("devka4"), 3);

    // The fake wardrobe: the dementor takes the crystal back to its rock and leaves the hero
    // in the K1 cell, where the girl waits.
    touchDoor("doorToShakf3Zone0");
    EXPECT_EQ(state("doorToShakf3Zone0"), 2);
    ok("tp -26 0.52 -8 270");
    ok("touch fakeShkafZone0 hand");
    EXPECT_EQ(state("dementorShkafZone0"), 2);
    EXPECT_EQ(state("devka5"), 2);
    EXPECT_NE(run("touch fakeShkafZone0 hand").errorText, "") << "it springs once";
    frames(2 * 60);
    EXPECT_EQ(state("door3Zone0"), 3) << "the way back is shut";
    EXPECT_FALSE(hasItem(17));
    EXPECT_EQ(state("skalaSin_K0"), 1);
    for (int i = 0; i < 60 && !heroHasControl(); ++i) frames(15);
    EXPECT_TRUE(heroHasControl());
    EXPECT_EQ(heroRoom(), "K1");
    EXPECT_EQ(state("dementorShkafZone0"), 2);
    ok("touch devka5K1 hand");
    EXPECT_TRUE(panelShown("SpiritDialogPanel"));
}

// Loads a test save as the menu's "continue" would and checks that it is what it says: every
// saved key is a state of the house (or the hero's place, or a done step of the hint list) and
// holds its value, and the hero stands in `room` with the controls in hand.
void HouseWest::startFromSave(const char* save, const char* room) {
    SCOPED_TRACE(save);
    const auto lines = readSave(save);
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines) {
        if (l.type == "int")
            eng::Prefs::instance().setInt(l.key, std::stoi(l.value));
        else
            eng::Prefs::instance().setFloat(l.key, std::stof(l.value));
    }
    ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
    frames(30);
    const std::string suffix = "space0scene2";
    const std::string hintStep = suffix + gh::HintManager::IS_ACTION_COMPLETE;
    for (const auto& l : lines) {
        if (l.key.rfind(hintStep, 0) == 0) {
            const auto i = static_cast<std::size_t>(std::stoi(l.key.substr(hintStep.size())));
            const auto& done = gh::HintManager::Instance->isActionCompleteList;
            ASSERT_LT(i, done.size()) << l.key;
            EXPECT_EQ(done[i], 1) << l.key;
            continue;
        }
        ASSERT_TRUE(l.key.size() > suffix.size() &&
                    l.key.compare(l.key.size() - suffix.size(), suffix.size(), suffix) == 0)
            << l.key;
        const std::string name = l.key.substr(0, l.key.size() - suffix.size());
        if (name.rfind("posHero", 0) == 0) continue;
        EXPECT_EQ(state(name.c_str()), std::stoi(l.value)) << name;
    }
    EXPECT_TRUE(heroHasControl());
    EXPECT_EQ(heroRoom(), room);
}

TEST_F(HouseWest, TheGallerySaveStartsAtTheStairWithTheBallAwake) {
    startFromSave("zone0Gallery", "z0Hall");
    ok("tp 0 4.02 13 90");
    frames(10);
    EXPECT_EQ(state("startArrowHint"), 4) << "the gallery's trigger still counts the tutorial";
}

TEST_F(HouseWest, TheMazeSaveStartsInsideTheVault) {
    startFromSave("zone0Maze", "z0Maze");
    EXPECT_EQ(state("dementorShkafZone0"), 1);
}

TEST_F(HouseWest, TheCellSaveStartsInK1WithTheGirlWaiting) {
    startFromSave("houseCell", "K1");
    ok("touch devka5K1 hand");
    EXPECT_TRUE(panelShown("SpiritDialogPanel"));
}

TEST_F(HouseWest, TheThingsOfTheGroundFloorGiveWhatTheyHold) {
    startFromSave("houseCell", "K1");
    // The cell: the key lies in the toilet under its lid, and opens the cell's door.
    ok("touch krishkaUnitazK1 hand");
    EXPECT_EQ(state("krishkaUnitazK1"), 2);
    EXPECT_NE(run("touch krishkaUnitazK1 hand").errorText, "") << "the lid stays up";
    ok("touch key1K1 hand");
    EXPECT_TRUE(hasItem(1));
    takeToHand(1);
    touchDoor("doorStete1");
    EXPECT_EQ(state("doorStete1"), 2);
    EXPECT_FALSE(hasItem(1)) << "the key stays in its lock";
    ok("touch korobkaK1 hand");
    EXPECT_TRUE(hasItem(20));
    // The wardrobe's false back: bolted, then its small doors open.
    touchDoor("shkafK1_doorL");
    EXPECT_EQ(state("shkafK1"), 2);
    EXPECT_NE(run("touch shkafInK1_doors hand").errorText, "") << "bolted";
    ok("touch shkafInK1_boltShut hand");
    frames(10);
    EXPECT_EQ(state("shkafInZasovK1"), 2);
    touchDoor("shkafInK1_doors");
    EXPECT_EQ(state("shkafInDoorsK1"), 2);

    // The washroom: the hand alone cannot reach key 7, the magnet fetches it.
    ok("goto K4");
    ok("touch unitazK4 hand");
    EXPECT_EQ(state("unitazK4"), 1);
    EXPECT_FALSE(hasItem(7));
    ok("inventory add 27");
    takeToHand(27);
    ok("touch unitazK4 hand");
    EXPECT_EQ(state("unitazK4"), 2);
    EXPECT_TRUE(hasItem(7));

    // The study: the battery's shelf is out of reach until the hero stands on the box.
    ok("goto K9");
    ok("touch batareikaK9 hand");
    EXPECT_EQ(state("batareikaTake_K9"), 1);
    takeToHand(20);
    ok("touch batareikaK9 hand");
    EXPECT_EQ(state("batareikaTake_K9"), 2);
    EXPECT_TRUE(hasItem(28));

    // The K0 chest holds the coins; the K11 drawer the obelisks' page.
    ok("goto K0");
    touchDoor("sundukK0");
    EXPECT_EQ(state("sunduk_K0"), 2);
    ok("touch monetsK0 hand");
    EXPECT_EQ(state("monetsK0K23"), 2);
    EXPECT_TRUE(hasItem(26));
    ok("goto K11");
    EXPECT_NE(run("touch yashikK11 hand").errorText, "") << "shut in the drawer";
    touchDoor("drawer");
    EXPECT_EQ(state("yashik_k11"), 2);
    ok("touch yashikK11 hand");
    frames(10);
    EXPECT_TRUE(panelShown("CanvasPanelFrame"));
}

TEST_F(HouseWest, TheSlotsOfK16OpenThePassageOnlyWithBlueAndRed) {
    eng::Prefs::instance().setInt("devka1space0scene2", 3);
    eng::Prefs::instance().setFloat("posHeroXspace0scene2", 15);
    eng::Prefs::instance().setFloat("posHeroYspace0scene2", 0.52f);
    eng::Prefs::instance().setFloat("posHeroZspace0scene2", 28);
    ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
    frames(30);
    ok("inventory add 16");
    ok("inventory add 17");
    // Red first into the blue one's slot, then a swap: blue in, red back, in one press.
    takeToHand(16);
    ok("touch kristalSlotK16_1 hand");
    EXPECT_EQ(state("kristalSlot_K16_1"), 2);
    EXPECT_EQ(state("prohodKartina_K16"), 1);
    takeToHand(17);
    ok("touch kristalSlotK16_1 hand");
    EXPECT_EQ(state("kristalSlot_K16_1"), 3);
    EXPECT_TRUE(hasItem(16));
    EXPECT_FALSE(hasItem(17));
    takeToHand(16);
    ok("touch kristalSlotK16_2 hand");
    EXPECT_EQ(state("kristalSlot_K16_2"), 2);
    EXPECT_EQ(state("prohodKartina_K16"), 2) << "blue and red open the passage";
    // With no free cell the crystal stays; taken back it shuts the passage again.
    for (int item = 1; item <= 12; ++item) ok("inventory add " + std::to_string(item));
    ok("touch kristalSlotK16_2 hand");
    EXPECT_EQ(state("kristalSlot_K16_2"), 2);
    EXPECT_EQ(state("prohodKartina_K16"), 2);
    for (int item = 1; item <= 12; ++item) {
        gh::InventoryManager::Instance->removeItemFromInventory(item);
        frames(1);
    }
    ok("touch kristalSlotK16_2 hand");
    EXPECT_EQ(state("kristalSlot_K16_2"), 1);
    EXPECT_TRUE(hasItem(16));
    EXPECT_EQ(state("prohodKartina_K16"), 1);

    // The skull lock: its key shows once the lock is solved and opens the fireplace's doors.
    ok("touch dverKaminaK16 hand");
    frames(60);
    EXPECT_EQ(state("dverKamina_K16"), 1) << "locked without its key";
    EXPECT_NE(run("touch skullLockK16_key hand").errorText, "") << "no key before the lock";
    ok("touch skullLockK16_lock hand");
    ok("panel solve");
    frames(120);
    EXPECT_EQ(state("key_Cherep_K16"), 2);
    ok("touch skullLockK16_key hand");
    EXPECT_EQ(state("key_Cherep_K16"), 3);
    takeToHand(8);
    touchDoor("dverKaminaK16");
    EXPECT_EQ(state("dverKamina_K16"), 2);
}
