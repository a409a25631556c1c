// Zone 1's magic slots and the crystal slots of K26 and zone 1, driven through the console in the
// generated house as a player drives them. The guardians whose defeat wakes each ball are stood
// in for by setting their states as they would.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/inventory/InventoryManager.h"
#include "game/magic/MagicReloadBasic.h"
#include "house/FromASave.h"
#include "support/GameWorld.h"

namespace {

using Magic = gh::MagicReloadBasic::Magic;

// Drives the house through console commands and reads results back as numbered states. Each
// command is followed by a few frames, so a check made after it sees what the house did in
// response. Game time therefore moves on even when a test only reads a state, and steps that need
// longer, such as a swinging door, ask for extra frames themselves.
struct HouseEast2 : ::testing::Test {
    eng::World world;
    void SetUp() override {
        // Past the first dialogue.
        house::startHouse(world, "",
                          [] { eng::Prefs::instance().setInt("devka1space0scene2", 3); });
        frames(10);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    // The output is captured before the five frames run, so it describes the moment of the
    // command; effects that take a frame or more have to be read by a later command.
    eng::Console::Io run(const std::string& line) {
        auto io = eng::Console::instance().runNow(line);
        frames(5);
        return io;
    }
    void ok(const std::string& line) { EXPECT_EQ(run(line).errorText, "") << line; }
    // Takes the number after the last space of the first line printed, so a line ending in " 3"
    // gives 3. If nothing was printed, the test is marked failed and -1 comes back, which matches
    // none of the expected states.
    int state(const std::string& name) {
        const auto io = run("state " + name);
        if (io.lines.empty()) {
            ADD_FAILURE() << name << ": " << io.errorText;
            return -1;
        }
        return std::stoi(io.lines[0].substr(io.lines[0].rfind(' ') + 1));
    }
    // True means only that the console accepted the press, not that anything changed: a crystal
    // slot pressed with an empty hand returns true and stays at 1.
    bool touch(const std::string& target) {
        return run("touch " + target + " hand").errorText.empty();
    }
    bool hasItem(int item) { return gh::InventoryManager::Instance->isItemInInventory(item); }
    // Finds the item by the second number of a "cell" line and presses the cell named by the
    // first, so "cell 2 18 1" leads to "inventory press 2". Lines without all three numbers are
    // skipped, and the first matching cell ends the search.
    void takeToHand(int item) {
        for (const auto& l : run("inventory").lines) {
            int cell = 0, id = 0, n = 0;
            if (std::sscanf(l.c_str(), "cell %d %d %d", &cell, &id, &n) == 3 && id == item) {
                ok("inventory press " + std::to_string(cell));
                return;
            }
        }
        ADD_FAILURE() << "item " << item << " is not in the inventory";
    }
};

}  // namespace

TEST_F(HouseEast2, EachMagicBallSleepsUntilItsGuardianIsDealtWithAndIsGivenOnce) {
    ok("goto z1Hall");
    // Advice 5 has to stand at 2 beforehand, because the last checks expect taking the mouse form
    // to move it on to 3.
    ok("state devka5 2");
    struct Case {
        const char* slot;       // the touch target
        const char* slotState;  // its state
        const char* cause;      // the state that wakes it
        int causeValue;
        Magic magic;
    };
    // The three cases run in one world, one after another, so each starts with the earlier balls
    // already taken. Every slot goes from 1 (asleep) to 2 (awake) to 3 (taken), while its magic
    // goes from 1 to 2.
    for (const Case& c :
         {Case{"magiyaMouseSlot", "slotMagiyaMouse_zone1", "zone1Door5", 2, Magic::mouse},
          Case{"magiyaMaskaSlot", "slotMagiyaMaska", "mouseZone1", 3, Magic::maska},
          Case{"magiyaMantiyaSlot", "slotMagiyaMantiya", "ricar1State", 2, Magic::mantiya}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_FALSE(touch(c.slot)) << "an asleep ball is no touch target";
        EXPECT_EQ(state(c.slotState), 1);
        EXPECT_EQ(gh::MagicReloadBasic::stateOf(c.magic), 1);
        ok(std::string("state ") + c.cause + " " + std::to_string(c.causeValue));
        EXPECT_EQ(state(c.slotState), 2);
        EXPECT_TRUE(touch(c.slot));
        EXPECT_EQ(state(c.slotState), 3);
        EXPECT_EQ(gh::MagicReloadBasic::stateOf(c.magic), 2) << "the magic is given";
        // Taken, the ball is gone, and the cause coming round again does not bring it back.
        EXPECT_FALSE(touch(c.slot));
        ok(std::string("state ") + c.cause + " " + std::to_string(c.causeValue));
        EXPECT_EQ(state(c.slotState), 3);
    }
    EXPECT_EQ(state("devka5"), 3) << "the mouse form ends the girl's advice 5";
    EXPECT_EQ(state("devka8"), 2) << "and opens her advice 8";
}

// A slot's state tells which crystal it holds: 1 is empty, 2 red (item 16), 4 green (item 19) and
// 5 yellow (item 18). These are not item numbers, so the inventory is checked separately to show
// that a crystal moved and was not copied.
TEST_F(HouseEast2, TheCrystalSlotsOfK26AndZone1PlaceTakeAndSwap) {
    ok("goto K26");
    ok("inventory add 19");  // green
    ok("inventory add 18");  // yellow
    EXPECT_TRUE(touch("kristalSlotK26_1"));
    EXPECT_EQ(state("kristalSlot_K26_1"), 1) << "an empty hand places nothing";
    takeToHand(18);
    EXPECT_TRUE(touch("kristalSlotK26_1"));
    EXPECT_EQ(state("kristalSlot_K26_1"), 5);
    EXPECT_FALSE(hasItem(18));
    takeToHand(19);
    EXPECT_TRUE(touch("kristalSlotK26_1"));
    EXPECT_EQ(state("kristalSlot_K26_1"), 4) << "one press swaps yellow for green";
    EXPECT_TRUE(hasItem(18));
    EXPECT_FALSE(hasItem(19));
    // The yellow crystal returned by the swap is used again here, while green stays in the first
    // slot. Placing it leaves the hand empty, so the second press takes it back and the slot goes
    // from 5 to 1.
    takeToHand(18);
    EXPECT_TRUE(touch("kristalSlotK26_2"));
    EXPECT_EQ(state("kristalSlot_K26_2"), 5);
    EXPECT_TRUE(touch("kristalSlotK26_2"));
    EXPECT_EQ(state("kristalSlot_K26_2"), 1) << "with nothing in the hand the crystal comes back";
    EXPECT_TRUE(hasItem(18));

    // Zone 1: the red crystal slides the wall aside; taken back, the wall closes again.
    ok("goto z1Hall");
    ok("inventory add 16");
    takeToHand(16);
    EXPECT_TRUE(touch("kristalSlotZone1"));
    EXPECT_EQ(state("kristtalSlot_Zone1"), 2);
    EXPECT_EQ(state("Stena_otodvigZone1"), 2);
    EXPECT_TRUE(touch("kristalSlotZone1"));
    EXPECT_EQ(state("kristtalSlot_Zone1"), 1);
    EXPECT_EQ(state("Stena_otodvigZone1"), 1);
    EXPECT_TRUE(hasItem(16));
}

TEST_F(HouseEast2, Key3IsReachedOnlyThroughTheClocksOpenLowerDoor) {
    // The hero stays on this spot for both readings, so the clock door's state is what changes
    // between "none" and the key.
    ok("tp 36.7 5.02 42.5");
    ok("aim key3K23");
    frames(5);
    EXPECT_EQ(run("aimed").lines.at(0), "aimed none none") << "the shut door keeps the hand out";
    ok("state clockNiz_K23 2");
    // Two seconds of game time; the aim is read again without a new "aim" command.
    frames(120);  // the door has swung
    EXPECT_EQ(run("aimed").lines.at(0), "aimed key3K23 hand");
    EXPECT_TRUE(touch("key3K23"));
    EXPECT_EQ(state("key3_K23"), 2);
    EXPECT_TRUE(hasItem(3));
    frames(2);
    EXPECT_FALSE(touch("key3K23")) << "taken";
}

TEST_F(HouseEast2, ThePickaxeOfTheCourtIsTakenOnce) {
    ok("goto zmCourt");
    EXPECT_TRUE(touch("kirka2ZoneMain"));
    EXPECT_EQ(state("kirka2_zoneMain"), 2);
    EXPECT_TRUE(hasItem(36));
    frames(2);
    EXPECT_FALSE(touch("kirka2ZoneMain"));
}

TEST_F(HouseEast2, TheCluesOfTheLeversAndOfDoor18ShowThroughTheMask) {
    for (const char* marks : {"maskLeversZ1/marks", "maskSymbolsK25/marks"})
        EXPECT_EQ(eng::GameObject::find(marks), nullptr) << marks << " seen with bare eyes";
    // The event is sent directly, so the test needs neither the mask's magic nor its ball. Lookup
    // by path serves as the visibility check: the marks are not found before the event and are
    // found one frame after it.
    gh::EventManager::TriggerEvent(gh::MyEventsNames::MASKA_ODEL, true);
    frames(1);
    for (const char* marks : {"maskLeversZ1/marks", "maskSymbolsK25/marks"})
        EXPECT_NE(eng::GameObject::find(marks), nullptr) << marks << " hidden from the mask";
}

TEST_F(HouseEast2, DoorPortal3OpensOnlyToItsPatternAndAWrongSymbolShutsItAgain) {
    ok("goto K20");
    EXPECT_NE(run("touch doorPortal3 hand").errorText, "") << "the door itself is no button";
    const auto symbol = [&](int s) {
        EXPECT_TRUE(touch("doorPortal3Lock_sym" + std::to_string(s))) << s;
    };
    // Five symbols are lit, as many as the pattern has, but 2 stands where 9 belongs, so the door
    // stays at 1.
    for (int s : {1, 3, 5, 7, 2}) symbol(s);
    frames(120);  // the door reads as moving until it has settled
    EXPECT_EQ(state("doorPortal3"), 1);
    // A second press puts symbol 2 out, and 9 then completes 1, 3, 5, 7, 9. The earlier right
    // symbols stay lit, so the pattern need not be entered afresh.
    symbol(2);
    symbol(9);
    frames(120);
    EXPECT_EQ(state("doorPortal3"), 2);
    EXPECT_FALSE(touch("doorPortal3Lock_sym4")) << "an opened lock hides its buttons";
}
