// The west's story rooms played through the console: the K11 cage and its faceless one, heart 1
// taken in K9 and burnt in the K2 fire, and the tutorial counter when the freezing ball is taken
// before its page is read.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <tuple>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/hero/HeroScript.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/LocationScript1.h"
#include "house/FromASave.h"
#include "support/GameWorld.h"

namespace {

// Plays rooms of the house by sending console lines to a headless game and checking the states,
// items and energy that follow. SetUp registers the types and commands and starts the game but
// loads no scene, so each test calls load before anything else. Commands go through run, which
// also steps the world; ok adds the demand for an empty error, while state and takeToHand read
// their answers out of the printed lines. Time passes only when frames are stepped, so a swing, a
// blow or a trigger needs its frames before its result is checked.
struct HouseWest2 : ::testing::Test {
    eng::World world;
    void SetUp() override {
        test::registerAllTypes();
        gh::registerGameCommands();
        test::startHeadlessGame(world, 0);
    }
    // Loads the house, from a test save's keys when `save` is given (as "continue" would).
    void load(const char* save = nullptr) {
        // The saved keys go in before the scene is loaded, so that the house starts from them.
        if (save) house::applySave(save);
        ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
        frames(30);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    eng::Console::Io run(const std::string& line) {
        auto io = eng::Console::instance().runNow(line);
        // A command that takes time hands back waitUntil, and the world is stepped until it holds.
        // The cap of 600 frames, ten seconds of game time, keeps one that never finishes from
        // hanging the test.
        for (int i = 0; io.waitUntil && i < 600 && !io.waitUntil(); ++i) frames(1);
        frames(5);
        return io;
    }
    void ok(const std::string& line) { EXPECT_EQ(run(line).errorText, "") << line; }
    int state(const std::string& name) {
        const auto io = run("state " + name);
        if (io.lines.empty()) {
            ADD_FAILURE() << name << ": " << io.errorText;
            return -1;
        }
        const auto& l = io.lines.front();
        // The value is what follows the last space, so a line ending in " 3" gives 3. With no
        // space, rfind returns npos, adding 1 wraps to 0, and the whole line is parsed.
        return std::stoi(l.substr(l.rfind(' ') + 1));
    }
    bool hasItem(int item) { return gh::InventoryManager::Instance->isItemInInventory(item); }
    void takeToHand(int item) {
        for (const auto& l : run("inventory").lines) {
            int cell = 0, id = 0, n = 0;
            // A line such as "cell 4 9 1" reads as cell 4 holding item 9. Lines that do not yield
            // all three numbers are passed over, and the first cell with the item is pressed.
            if (std::sscanf(l.c_str(), "cell %d %d %d", &cell, &id, &n) == 3 && id == item) {
                ok("inventory press " + std::to_string(cell));
                return;
            }
        }
        ADD_FAILURE() << "item " << item << " is not in the inventory";
    }
    // The burst takes itself away after 1.5 s, so it is looked for right after the press.
    bool exploded() { return eng::GameObject::find("heartExplosion") != nullptr; }
};

// Item ids, as they stand second among the numbers of an inventory cell line.
constexpr int heart1 = 9, heart3 = 11;

}  // namespace

TEST_F(HouseWest2, TheK11CageOpensAndItsFacelessOneIsFreedForEnergy) {
    load();
    ok("goto K11");
    ok("state devka8 2");
    ok("touch doorKletkaK11 hand");
    frames(2 * 60);
    EXPECT_EQ(state("doorKletka_k11"), 2);
    EXPECT_EQ(state("kletka_k11"), 2);
    EXPECT_EQ(state("bezlik1"), 2) << "the faceless one wakes as the door swings";
    ok("touch doorKletkaK11 hand");
    EXPECT_EQ(state("doorKletka_k11"), 2) << "the open door stays open";

    ok("energy set 0");
    // Sent through run, not ok, because a refusal may print an error; what matters is that the
    // state stays at 2.
    run("touch chainsBezlik1K11 heal");
    EXPECT_EQ(state("bezlik1"), 2) << "freeing costs energy the hero lacks";
    ok("energy set 100");
    ok("touch chainsBezlik1K11 heal");
    frames(5 * 60);
    EXPECT_EQ(state("bezlik1"), 3);
    EXPECT_EQ(state("bezlikFinish1"), 2) << "it waits by the great portal";
    EXPECT_EQ(state("kletka_k11"), 3);
    EXPECT_EQ(state("devka8"), 3);
}

TEST_F(HouseWest2, HeartOneIsTakenInK9AndBurntInTheK2FireOnlyWhileItsDoorsStandOpen) {
    load();
    ok("goto K9");
    ok("touch heartK9 hand");
    EXPECT_EQ(state("heartDementor1_K9"), 2);
    ASSERT_TRUE(hasItem(heart1));

    ok("goto K2");
    EXPECT_NE(run("touch fireK2 hand").errorText, "") << "the fire is behind shut doors";
    ok("touch doorKaminK2_leafL hand");
    frames(2 * 60);
    ASSERT_EQ(state("doorKamin_k2"), 2);

    // A heart whose dementor is already dead does not burn (the heart stays in the hand).
    ok("state dementor1_K6 2");
    takeToHand(heart1);
    ok("touch fireK2 hand");
    EXPECT_TRUE(hasItem(heart1));
    EXPECT_FALSE(exploded());

    // The refused heart is still in the hand, so putting the dementor back to 1 is enough for the
    // next press to burn it.
    ok("state dementor1_K6 1");
    ok("touch fireK2 hand");
    EXPECT_FALSE(hasItem(heart1));
    EXPECT_EQ(state("dementor1_K6"), 2) << "the dementor of K6 can now be frozen";
    EXPECT_EQ(state("heartDementor1_K9"), 3) << "the heart is ash";
    EXPECT_EQ(state("monolog_26"), 2);
    EXPECT_EQ(state("monolog_74"), 2);
    // The press and the four state reads since then step five frames apiece, about 25 frames or
    // 0.4 s, well within the burst's 1.5 s. Further reads placed before this check would eat into
    // that margin.
    EXPECT_TRUE(exploded());
}

TEST_F(HouseWest2, TheFireBurnsOneHeartPerPressAndTheFourthOfK24WakesTheirFacelessOne) {
    load();
    ok("goto K2");
    ok("state doorKamin_k2 2");
    frames(2 * 60);
    ok("inventory add " + std::to_string(heart3));
    ok("inventory add 12");
    // With these three already at 2, dementor 4 is the last of K24's four, so burning heart 12
    // completes the group. Heart 3 belongs to K21 and must leave the group's state at 1.
    for (const char* s : {"dementor5_K24", "dementor6_K24", "dementor7_K24"})
        ok(std::string("state ") + s + " 2");
    takeToHand(heart3);
    ok("touch fireK2 hand");
    EXPECT_EQ(state("dementor3_K21"), 2);
    EXPECT_TRUE(hasItem(12)) << "one heart per press";
    EXPECT_EQ(state("bezlik3AndDementors_K24"), 1);
    takeToHand(12);
    ok("touch fireK2 hand");
    EXPECT_EQ(state("dementor4_K24"), 2);
    EXPECT_EQ(state("bezlik3AndDementors_K24"), 2);
}

TEST_F(HouseWest2, TakingTheFreezingBallBeforeReadingItsPageStillEndsTheTutorial) {
    load();
    // Both orders run in one loaded world, so the four states below are set again at the top of
    // each pass. Ball first, the counter goes from 4 straight to 6; page first, it goes 4, 5, 6.
    for (const auto& [page, ballFirst] : {std::pair{false, true}, std::pair{true, false}}) {
        SCOPED_TRACE(ballFirst ? "ball first" : "page first");
        ok("state startArrowHint 4");
        ok("state sawHintFroze 1");
        ok("state slotMagiya_zone0 2");
        ok("state haveMagicFroze 1");
        ok("goto z0Upper");
        if (page) {
            ok("state sawHintFroze 2");
            EXPECT_EQ(state("startArrowHint"), 5);
        }
        ok("touch magiyaSlotZone0 hand");
        EXPECT_EQ(state("slotMagiya_zone0"), 3);
        EXPECT_EQ(state("startArrowHint"), 6);
        ok("state sawHintFroze 2");
        EXPECT_EQ(state("startArrowHint"), 6) << "reading the page afterwards changes nothing";
    }
}

TEST_F(HouseWest2, KolyaGivesHisHeartOnlyToTheRightLeversAndStrikesOncePerBlow) {
    load("houseCell");
    ok("goto K22");
    ok("state devka17 2");
    ok("energy set 100");
    const auto energy = [&] {
        const auto io = run("energy");
        // Skips the seven characters of "energy " to reach the number; no output gives -1, which
        // matches no expected energy.
        return io.lines.empty() ? -1.0f : std::stof(io.lines.front().substr(7));
    };
    const float full = energy();
    // Wrong levers: Kolya strikes; a second press during his blow starts no second one.
    // The blow lands as the hero's view fades, a few seconds after the press.
    ok("touch heartK22 hand");
    ok("touch heartK22 hand");
    frames(6 * 60);
    EXPECT_EQ(state("heartDementor2_K22"), 1);
    EXPECT_FALSE(hasItem(10));
    ok("waitcontrol");
    const float hit = energy();
    // A second blow from the doubled press would make the difference 50.
    EXPECT_FLOAT_EQ(full - hit, 25) << "one blow of damageKolya per strike";
    // The strike has carried the hero off to the cell, so he must be brought back before he can
    // press again.
    ok("goto K22");
    ok("touch heartK22 hand");
    frames(60);
    ok("waitcontrol");
    EXPECT_FLOAT_EQ(hit - energy(), 25) << "a later press strikes again";

    // 1-2-1-1-1-2: the heart is given.
    ok("goto K22");
    // The levers start at 1, so one touch on the second and one on the sixth turn 1-1-1-1-1-1 into
    // 1-2-1-1-1-2.
    for (const char* lever : {"k22Richag2", "k22Richag6"}) {
        ok(std::string("touch ") + lever + " hand");
        frames(60);
    }
    ok("touch heartK22 hand");
    frames(30);
    EXPECT_EQ(state("heartDementor2_K22"), 2);
    EXPECT_TRUE(hasItem(10));
    EXPECT_EQ(state("devka17"), 3);
}

// Kolya's and the knights' blows are scripted: the price of the blow, then the hero faints and
// wakes in the K1 cell, not where he stood (he could press again at once).
TEST_F(HouseWest2, KolyaAndTheKnightsThrowTheHeroBackToTheCell) {
    load("houseCell");
    ASSERT_NE(gh::LocationScript1::Instance.get(), nullptr);
    const eng::Vec3 cell = gh::LocationScript1::Instance->cameraK1SpawnPoint()->position();
    const std::pair<const char*, const char*> strikes[] = {
        {"K22", "heartK22"}, {"z1Knight", "ricar1Touch"}, {"K23", "magnitK23"}};
    for (const auto& [place, target] : strikes) {
        // Energy is refilled for every strike, so each is measured alone: 100 less one blow of 25
        // leaves 75.
        ok("energy set 100");
        ok(std::string("goto ") + place);
        ok(std::string("touch ") + target + " hand");
        frames(60);
        ok("waitcontrol");
        const auto io = run("energy");
        ASSERT_FALSE(io.lines.empty());
        EXPECT_FLOAT_EQ(std::stof(io.lines.front().substr(7)), 75) << target;
        const eng::Vec3 at = gh::HeroScript::current->transform().position();
        // Distance is taken over the floor, x and z, so a difference in height between the hero
        // and the spawn point does not count.
        EXPECT_LT(glm::length(glm::vec2(at.x - cell.x, at.z - cell.z)), 1.0f)
            << target << ": the hero stayed at " << at.x << " " << at.z;
    }
}

TEST_F(HouseWest2, TheThirdGearLiesBehindTheIronDoorsOfTheK16Hearth) {
    load("houseCell");
    const auto aimedAt = [&] {
        // The aim needs some frames to take effect before the console is asked what the hero is
        // pointing at.
        ok("aim shest3K16");
        frames(10);
        const auto io = run("aimed");
        return io.lines.empty() ? std::string() : io.lines.front();
    };
    ok("goto K16");
    ok("tp 15 0.52 34.4 0");
    EXPECT_EQ(aimedAt(), "aimed dverKaminaK16 hand") << "the shut doors hide the gear";
    ok("state dverKamina_K16 2");
    frames(2 * 60);
    EXPECT_EQ(aimedAt(), "aimed shest3K16 hand");
    ok("touch shest3K16 hand");
    EXPECT_EQ(state("shest3_K16"), 3) << "the clock takes gear 3 from 3";
    EXPECT_TRUE(hasItem(25));
    // Unlike gear 3, which ends at 3, these two read 2 once taken.
    for (const auto& [gear, st, item] :
         {std::tuple{"shest1K16", "shest1_K16", 23}, std::tuple{"shest2K16", "shest2_K16", 24}}) {
        ok(std::string("touch ") + gear + " hand");
        EXPECT_EQ(state(st), 2) << gear;
        EXPECT_TRUE(hasItem(item)) << gear;
    }
}

TEST_F(HouseWest2, WalkingThroughArchOneIntoThePictureHallCountsAsPassingIt) {
    load("houseCell");
    // Moves the hero in short hops along z, giving the arch's trigger eleven frames at each stop,
    // five from run and six here. The order of the stops sets the direction of the crossing.
    const auto walk = [&](std::initializer_list<double> zs) {
        for (double z : zs) {
            ok("tp 15 0.52 " + std::to_string(z) + " 0");
            frames(6);
        }
    };
    ok("goto K16");
    walk({25.6, 24.8, 24.2, 23.6, 22.8});
    EXPECT_EQ(state("isPassedArka1"), 1) << "coming back from the hall is no pass";
    // The same five stops in rising z lead into the hall, so direction alone decides whether the
    // state moves from 1 to 2.
    walk({22.8, 23.6, 24.2, 24.8, 25.6});
    EXPECT_EQ(state("isPassedArka1"), 2);
}
