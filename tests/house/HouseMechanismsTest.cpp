// The house's mechanical puzzles, driven as a player drives them: the touch targets of the
// placed props, through the console, in the generated house.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/LocationScript1.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/MonologPanelScript.h"
#include "house/FromASave.h"
#include "support/GameWorld.h"

namespace {

// Plays the house's puzzles from the console and checks them by the numbered states they leave
// behind. A test boots a fresh house, usually goes to a room, touches named targets and reads
// states back. Console commands sent through `run` also step the world, so a touch has taken
// effect by the next check, while `state` reads without moving time. Many props ignore touches
// while they are still moving, so the waits between touches are part of the scenario: shortening
// one can turn a counted press into an ignored one.
struct HouseMechanisms : ::testing::Test {
    eng::World world;
    void SetUp() override {
        house::startHouse(world, "");
        for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);
    }
    // A console error is recorded but does not stop the test. The two frames afterwards let the
    // world react before the caller checks anything.
    eng::Console::Io run(const std::string& line) {
        auto io = eng::Console::instance().runNow(line);
        EXPECT_EQ(io.errorText, "") << line;
        for (int i = 0; i < 2; ++i) world.frame(1.0 / 60);
        return io;
    }
    // Steps whole frames and drops the fraction: 0.5 gives 30 frames, while anything under a
    // sixtieth of a second can give none.
    void wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.frame(1.0 / 60);
    }
    // Takes the number after the last space of the single reply line, so "name 2" gives 2. No
    // reply gives -1 besides the failed expectation; a last word that is not a number makes `stoi`
    // throw.
    int state(const std::string& name) {
        const auto io = eng::Console::instance().runNow("state " + name);
        EXPECT_EQ(io.lines.size(), 1u) << name;
        if (io.lines.empty()) return -1;
        return std::stoi(io.lines[0].substr(io.lines[0].rfind(' ') + 1));
    }
    // Since `run` expects no error text, a touch that the prop ignores must still be a valid
    // command.
    void touch(const std::string& target) { run("touch " + target + " hand"); }
};

}  // namespace

TEST_F(HouseMechanisms, TheObelisksAtOneFourThreeTwoLetTheLeverTurnTheStaircase) {
    run("goto K14");
    const std::string lever = "richagKruglLestK14";
    touch(lever);  // obelisks at 1,1,1,1: a dull knock, nothing turns
    EXPECT_EQ(state("kruglLestnica_K14"), 1);

    touch("obeliskK14_2");
    touch("obeliskK14_3");  // within the turn of obelisk 2: ignored
    EXPECT_EQ(state("obelisk_K14_2"), 2);
    EXPECT_EQ(state("obelisk_K14_3"), 1);
    // Obelisk 2 already stands at 2 from the press above, so two more bring it to 4. Obelisk 3
    // goes from 1 to 3 and obelisk 4 from 1 to 2, while obelisk 1 stays at 1.
    for (const auto& [obelisk, presses] :
         std::vector<std::pair<std::string, int>>{{"2", 2}, {"3", 2}, {"4", 1}})
        for (int i = 0; i < presses; ++i) {
            // Waiting before each press outlasts the previous turn; otherwise the press would be
            // swallowed and the count would fall short.
            wait(1.8);
            touch("obeliskK14_" + obelisk);
        }
    wait(1.8);
    EXPECT_EQ(state("obelisk_K14_1"), 1);
    EXPECT_EQ(state("obelisk_K14_2"), 4);
    EXPECT_EQ(state("obelisk_K14_3"), 3);
    EXPECT_EQ(state("obelisk_K14_4"), 2);

    touch(lever);
    EXPECT_EQ(state("kruglLestnica_K14"), 2);
    EXPECT_EQ(state("devka9"), 2);
    touch(lever);  // the staircase is still turning
    EXPECT_EQ(state("kruglLestnica_K14"), 2);
    wait(7.1);
    // The obelisks have not moved, so the same lever now takes the staircase back from 2 to 1.
    touch(lever);
    EXPECT_EQ(state("kruglLestnica_K14"), 1);

    // The fourth step of an obelisk brings it back to its first face.
    touch("obeliskK14_2");
    EXPECT_EQ(state("obelisk_K14_2"), 1);
}

TEST_F(HouseMechanisms, KolyasBlowTurnsTheStaircaseBack) {
    run("state kruglLestnica_K14 2");
    // Calls the location's handler directly instead of playing out the death. The two waits
    // bracket the delay: nothing has changed after half a second, and the staircase is back by
    // about 1.2 seconds.
    gh::LocationScript1::Instance->afterheroKilledOnKolya();
    wait(0.5);
    EXPECT_EQ(state("kruglLestnica_K14"), 2);
    wait(0.7);
    EXPECT_EQ(state("kruglLestnica_K14"), 1);
}

TEST_F(HouseMechanisms, TheThreeLeversOpenDoorSevenAtOneOneTwoAndCloseItOtherwise) {
    run("goto z1Levers");
    touch("triRichaga3");
    EXPECT_EQ(state("richagi_3"), 2);
    EXPECT_EQ(state("doorStete7"), 1);  // evaluated only after the lever has come down
    touch("triRichaga1");               // within 1.5 s: ignored
    EXPECT_EQ(state("richagi_1"), 1);
    wait(1.6);  // the door swings for a second (its state reads "moving" meanwhile)
    EXPECT_EQ(state("doorStete7"), 2);
    wait(0.4);
    // Puts the levers back to 1, 1, 1, which no longer matches, so the door shuts after the same
    // delay.
    touch("triRichaga3");
    EXPECT_EQ(state("richagi_3"), 1);
    wait(1.6);
    EXPECT_EQ(state("doorStete7"), 1);
}

TEST_F(HouseMechanisms, TheClockWantsItsGearsAndOpensAtTenTwelveOnce) {
    run("goto K23");
    const std::string hour = "clockK23_hourNeedle", minute = "clockK23_minuteNeedle";
    run("state strelka1_k23 9");
    touch(hour);  // no gears yet: the hands do not move
    EXPECT_EQ(state("strelka1_k23"), 9);

    // Each gear goes in from the hand and is used up.
    gh::InventoryManager& inv = *gh::InventoryManager::Instance;
    // Each gear's state is set one short of its fitted value: 2 becomes 3 for the first two, and 3
    // becomes 4 for the third.
    run("state shest1_K16 2");
    run("state shest2_K16 2");
    run("state shest3_K16 3");
    for (int gear : {23, 24, 25}) {
        inv.addItemToInventory(gear, 0);
        wait(0.1);
        // The face takes the gear that is in hand, so each one is selected before the touch.
        inv.InHandItemInd(gear);
        touch("clockK23_face");
        EXPECT_FALSE(inv.isItemInInventory(gear)) << gear;
    }
    EXPECT_EQ(state("shest1_K16"), 3);
    EXPECT_EQ(state("shest2_K16"), 3);
    EXPECT_EQ(state("shest3_K16"), 4);

    run("state strelka2_k23 12");
    touch(minute);  // 12 wraps to 1
    EXPECT_EQ(state("strelka2_k23"), 1);
    // One step short of 12, so that the hour hand reaches 10 first and the lower part is seen to
    // stay shut at 1.
    run("state strelka2_k23 11");
    wait(1.1);
    touch(hour);
    EXPECT_EQ(state("strelka1_k23"), 10);
    EXPECT_EQ(state("clockNiz_K23"), 1);
    // No wait is needed after the hour hand's press: the minute hand still steps from 11 to 12,
    // and the lower part opens at once.
    touch(minute);
    EXPECT_EQ(state("strelka2_k23"), 12);
    EXPECT_EQ(state("clockNiz_K23"), 2);
    // Gives the hands time to finish, so the refusal below comes from the solved clock and not
    // from a hand still in motion.
    wait(1.1);
    touch(hour);  // solved: the hands stay
    EXPECT_EQ(state("strelka1_k23"), 10);
}

TEST_F(HouseMechanisms, TheSpiderGuardsTheCageUntilTheSpeakerLuresItAway) {
    run("goto K29");
    touch("kletkaDoorK29");  // the spider strikes; the door stays shut
    EXPECT_EQ(state("kletkaDoor_K29"), 1);
    // The battery into the speaker, then switched on: the spider runs off after it.
    gh::InventoryManager::Instance->addItemToInventory(28, 0);
    wait(0.1);
    gh::InventoryManager::Instance->InHandItemInd(28);
    run("goto K29");
    touch("kolonkaK29");
    touch("kolonkaK29");
    EXPECT_EQ(state("kolonka_K29"), 3);
    touch("kletkaDoorK29");
    EXPECT_EQ(state("kletkaDoor_K29"), 2);
    EXPECT_EQ(state("bezlik4"), 2);
    // The speaker moves on from 3 to 4 by itself, with no further touch, within these 30 seconds.
    wait(30.2);
    EXPECT_EQ(state("kolonka_K29"), 4);
}

TEST_F(HouseMechanisms, TheLockedChestAndDrawerBehindThePictureOpenTheirPuzzles) {
    // Naming `std::tuple` in the first row fixes the element type for the plain braces after it,
    // so a new row needs the same four strings.
    for (const auto& [room, target, panel, stateName] :
         {std::tuple{"K20", "sundukK20", "panel PanelZamokCifri", "sunduk_K20"},
          {"K19", "yashikK19", "panel PanelPtatnashki", "yashik_K19"}}) {
        SCOPED_TRACE(target);
        run(std::string("goto ") + room);
        touch(target);
        const auto io = run("panel");
        ASSERT_EQ(io.lines.size(), 1u);
        // `rfind` from position 0 is a starts-with test, so the reply may carry more text after
        // the panel's name.
        EXPECT_EQ(io.lines[0].rfind(panel, 0), 0u) << io.lines[0];
        EXPECT_EQ(state(stateName), 1) << "locked until solved";
        run("panel close");
    }
}

TEST_F(HouseMechanisms, DoorEighteenOpensWhenSymbolsThreeFourSevenAndNineAreLit) {
    run("goto K24");
    const auto sym = [](int i) { return "symbolsDoor18_sym" + std::to_string(i); };
    // Symbol 1 ends up dark, so it is not among the lit ones when symbol 9 completes the set.
    touch(sym(1));
    touch(sym(1));  // lit and dimmed again
    for (int i : {3, 4, 7}) touch(sym(i));
    EXPECT_EQ(state("doorStete18"), 1);
    touch(sym(9));
    wait(1.1);  // the door swings open
    EXPECT_EQ(state("doorStete18"), 2);
    // Symbol 5 was never pressed, which shows that untouched buttons go too.
    EXPECT_EQ(eng::GameObject::find(sym(5)), nullptr) << "the buttons are gone once it opened";
}

TEST_F(HouseMechanisms, TheFacelessOnesOfTheEastGoToThePortalOnceFreed) {
    // Opened beforehand so that it can be seen to advance to 3 once the loop has freed the three.
    run("state devka11 2");
    for (const auto& [found, freedAt, finish] : {std::tuple{"bezlik2", 3, "bezlikFinish2"},
                                                 {"bezlik3AndDementors_K24", 4, "bezlikFinish3"},
                                                 {"bezlik4", 3, "bezlikFinish4"}}) {
        SCOPED_TRACE(found);
        EXPECT_EQ(state(finish), 1);
        run(std::string("state ") + found + " " + std::to_string(freedAt));
        EXPECT_EQ(state(finish), 2);
    }
    EXPECT_EQ(state("devka11"), 3) << "her advice on the K18 cage is told";
    EXPECT_EQ(state("spirit19"), 2);
}

TEST_F(HouseMechanisms, KeyFourFromTheChestOfDrawersOpensTheK23Chest) {
    run("goto K23");
    touch("sundukK23");  // no key: it stays shut
    EXPECT_EQ(state("sunduk_k23"), 1);
    touch("komodK23");
    wait(1.0);
    touch("key4K23");
    // Stops the test here if the key was not picked up, as the remaining steps depend on it.
    ASSERT_TRUE(gh::InventoryManager::Instance->isItemInInventory(4));
    gh::InventoryManager::Instance->InHandItemInd(4);
    touch("sundukK23");
    EXPECT_EQ(state("sunduk_k23"), 2);
    EXPECT_FALSE(gh::InventoryManager::Instance->isItemInInventory(4))
        << "the key stays in the lock";
    // The first touch with the key brought the chest to 2; a second one, with the key already
    // gone, takes it to 3.
    touch("sundukK23");
    EXPECT_EQ(state("sunduk_k23"), 3);
}

// Pressed without what opens them, locked things say why instead of keeping silent; a door
// pressed with another key says that key does not fit.
TEST_F(HouseMechanisms, LockedThingsPressedWithoutTheirItemSaySo) {
    gh::MonologPanelScript* panel = gh::InGameUiManager::Instance->monologPanel();
    ASSERT_NE(panel, nullptr);
    // Lets a monologue still showing finish, for at most 20 seconds, then touches the target. The
    // message index is returned only if the counter rose by exactly one; silence or two monologues
    // give 0, which matches no expected number.
    const auto told = [&](const std::string& target) {
        for (int i = 0; i < 20 * 60 && panel->inShowMonolog; ++i) wait(1.0 / 60);
        const int before = panel->showCounter;
        touch(target);
        return panel->showCounter == before + 1 ? panel->currMessageInd : 0;
    };
    const struct {
        const char *place, *target;
        int monolog;
    } cases[] = {{"K1", "doorStete1", 34}, {"K16", "dverKaminaK16", 34}, {"K23", "sundukK23", 23},
                 {"K4", "unitazK4", 90},   {"K9", "batareikaK9", 91},    {"K29", "kolonkaK29", 92}};
    for (const auto& c : cases) {
        run(std::string("goto ") + c.place);
        EXPECT_EQ(told(c.target), c.monolog) << c.target;
    }
    run("goto K1");
    run("inventory add 7");  // key 7, not the cell door's
    wait(1);
    // Finds the cell holding key 7 by its id: "cell 2 7 1" would press cell 2. Lines of another
    // shape fail the count of 3 and are skipped; if nothing matches, the check on the hand below
    // fails.
    for (const auto& l : run("inventory").lines) {
        int cell = 0, id = 0, n = 0;
        if (std::sscanf(l.c_str(), "cell %d %d %d", &cell, &id, &n) == 3 && id == 7)
            run("inventory press " + std::to_string(cell));
    }
    EXPECT_EQ(gh::InventoryManager::Instance->InHandItemInd(), 7);
    // The same door told monologue 34 before key 7 was taken in hand.
    EXPECT_EQ(told("doorStete1"), 75);
    EXPECT_EQ(state("doorStete1"), 1) << "still locked";
}
