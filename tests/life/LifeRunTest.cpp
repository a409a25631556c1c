// The hero's life, the magics and the analytics journal in the running game (LifeTest room).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/Run.h"
#include "support/TempDir.h"

namespace {

// The new game's waking is over after about 5.5 s.
constexpr const char* kAwake = "wait 6.5; ";

// Builds the command line of one headless run in the LifeTest scene; exec holds console commands
// parted by semicolons. The data directory belongs to the caller's TempDir, so two runs given the
// same TempDir share their saved state, which the killed-process test below relies on.
std::vector<std::string> lifeTest(const test::TempDir& d, const std::string& exec) {
    return {"--headless", "--data-dir", d.path().string(), "--scene", "LifeTest", "--exec", exec};
}

// Collects, in output order, the pieces that run from "magic <name> " to the end of their line.
// The space at the end of the key keeps one name from matching the start of a longer one, and an
// echoed "magic use froze" does not match "magic froze ". Tests index the result by the order of
// their commands, so adding a magic command to a script shifts the indices.
std::vector<std::string> magicLines(const std::string& out, const std::string& name) {
    std::vector<std::string> v;
    std::size_t at = 0;
    const std::string key = "magic " + name + " ";
    while ((at = out.find(key, at)) != std::string::npos) {
        // On a last line without a newline find gives npos; npos - at is still a huge count, so
        // substr takes the rest of the text.
        v.push_back(out.substr(at, out.find('\n', at) - at));
        // Steps past the key just matched; without this the same match would be found again and
        // the loop would not end.
        at += key.size();
    }
    return v;
}

// Four blows of 25 take the hero from 100 to 0, a fifth lands while he is dead, and the panel is
// then pressed twice. The refused second press is an expected error, which is why this run must
// end with exit code 1 where the other tests want 0.
TEST(Life, FourBlowsKillAndOneFreeContinueWakesTheHeroWhereTheBlowSaid) {
    test::TempDir d;
    std::string blows;
    for (int i = 0; i < 4; ++i) blows += "hurt damageMnogolik spawnAfterBlow; ";
    auto r = test::runGame(lifeTest(d, std::string(kAwake) + "alive; " + blows +
                                           "alive; hurt damageMnogolik; wait 3; continue free; "
                                           "continue free; wait 2; energy; alive; wait 6; alive; "
                                           "where; quit"));
    // The second press is refused: one way back per showing.
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(r.has("error: the energy-over panel has already taken a way back")) << r.out;
    // The level printed beside the energy rises as the energy falls: across these tests 100 is
    // level 0, 75 is 1, 70 to 50 is 2, 35 and 25 are 3, and 0 is 4.
    for (const char* l :
         {"energy 75 level 1", "energy 50 level 2", "energy 25 level 3", "energy 0 level 4"})
        EXPECT_TRUE(r.has(l)) << l << "\n" << r.out;
    // A blow while dead is ignored; the second press of the panel refills nothing more.
    EXPECT_TRUE(r.has("energy 25 level 3")) << r.out;
    // Both searches give the first match. Had "alive true" not been printed, alive would be npos,
    // the largest size_t, and the comparison below would fail too; a missing "alive false" would
    // let it pass, hence the ASSERT.
    const auto alive = r.out.find("alive true");
    const auto dead = r.out.find("alive false");
    ASSERT_NE(dead, std::string::npos);
    EXPECT_LT(alive, dead);
    // Searching from the death onwards makes this the waking after the free continue, not the
    // "alive true" printed before the blows.
    EXPECT_NE(r.out.find("alive true", dead), std::string::npos) << r.out;
    // The hero's height may settle at 0.50 or 0.52, so both are accepted; the place and the yaw
    // have to match the spawn point as printed.
    EXPECT_TRUE(r.has("hero -3.00 0.50 -5.00 yaw 20.0 pitch 0.0") ||
                r.has("hero -3.00 0.52 -5.00 yaw 20.0 pitch 0.0"))
        << r.out;
}

// The attack takes 30 of 100, so the hero faints without running out of energy and has to come
// round with no continue command.
TEST(Life, AScriptedAttackThatLeavesEnergyEndsAwakeAfterTheFaintWaking) {
    test::TempDir d;
    // Awake 3.6 s + the delay after the attack, plus the faint waking's 3.15 s.
    auto r = test::runGame(
        lifeTest(d, std::string(kAwake) + "attack damageDementor 0.5 spawnAfterBlow iceTarget; "
                                          "energy; wait 7.0; alive; wait 0.5; alive; where; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("energy 70 level 2")) << r.out;
    // With the 0.5 of the attack as its delay, the waking ends at about 3.6 + 0.5 + 3.15 = 7.25 s.
    // The first alive, asked after 7.0 s, must therefore still print false, and the second, asked
    // at 7.5 s, true. Changing either wait moves the check off that edge.
    const auto dead = r.out.find("alive false");
    ASSERT_NE(dead, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("alive true", dead), std::string::npos) << r.out;
    // The cut-off "0.5" accepts any height from 0.50 to 0.59, and the yaw is not checked here.
    EXPECT_NE(r.out.find("hero -3.00 0.5"), std::string::npos) << r.out;
}

// Runs two processes one after the other on one data directory: the first is killed while the hero
// is dead, and the second has to start from what the first left on disk.
TEST(Life, AProcessKilledWhileDeadStartsDeadWithThePanelAndItsJournalIsWhole) {
    test::TempDir d;
    {
        // The long wait at the end keeps the process running, so that killHard ends it and not the
        // script. The inner scope destroys the process object before the second run starts on the
        // same directory.
        test::GameProcess p(lifeTest(d, std::string(kAwake) +
                                            "energy set 20; hurt damageDementor spawnAfterBlow; "
                                            "frames 5; alive; wait 1000"));
        ASSERT_TRUE(p.waitForLine("alive false"));
        // The journal is written off the frame, and the waking's hint step may come first:
        // wait for the blow's line itself before the kill.
        const auto file = d.path() / "analytics.jsonl";
        // Opens and reads the whole file afresh on each call. A file that does not exist yet reads
        // as empty text, so the answer is simply false and the loop below tries again.
        const auto written = [&] {
            std::ifstream in(file);
            const std::string all((std::istreambuf_iterator<char>(in)), {});
            return all.find("\"ANDROIDDamage\"") != std::string::npos;
        };
        // Sleeps at most 500 times 10 ms, about 5 s. Running out of tries is not reported here;
        // the count of blows after the kill would then be 0 and fail.
        for (int i = 0; i < 500 && !written(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        p.killHard();
    }
    // Every line whole; the blow is there once (the waking's hint step may be there too).
    std::ifstream in(d.path() / "analytics.jsonl");
    int damage = 0;
    for (std::string l; std::getline(in, l);) {
        // accept only tests the text, while parse throws on a broken line. Checking first turns a
        // line cut by the kill into a failure that shows that line.
        ASSERT_TRUE(nlohmann::json::accept(l)) << l;
        const auto j = nlohmann::json::parse(l);
        if (j["name"] != "ANDROIDDamage") continue;
        EXPECT_EQ(j["parameters"]["type"], "dementor");
        ++damage;
    }
    // Exactly one also catches an empty or missing journal, for which the loop above does not run
    // and damage stays 0.
    EXPECT_EQ(damage, 1);

    // There is no waking wait in front: the hero has to be dead within the first 3 frames, read
    // from the saved state, and the free continue must still be on offer.
    auto r =
        test::runGame(lifeTest(d, "frames 3; alive; energy; continue free; wait 8; alive; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("alive false")) << r.out;
    // damageDementor takes 100 down to 70 in the scripted attack above, which is more than the 20
    // set here; the energy stops at 0 and does not go negative.
    EXPECT_TRUE(r.has("energy 0 level 4")) << r.out;
    EXPECT_TRUE(r.has("continue free")) << r.out;
    EXPECT_TRUE(r.has("alive true")) << r.out;
}

// Walks the panel's two paid ways back in one run: the ad has nothing to show, so a message opens
// and is closed, and then the mini game is opened, left unsolved for one energy reading, and
// solved.
TEST(Life, AnAdThatIsNotReadyPaysNothingAndTheMiniGamePaysOnlyWhenSolved) {
    test::TempDir d;
    auto args = lifeTest(
        d,
        std::string(kAwake) +
            "energy set 10; hurt damageFire; wait 3; ads unready; continue ad; "
            "wait 1; ui; energy; click MsgCloseBtn; wait 0.5; continue minigame; wait 0.5; panel; "
            "energy; "
            "panel solve; waitcontrol 20; alive; energy; quit");
    args.insert(args.end(), {"--frames", "3000"});
    auto r = test::runGame(args);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The echoed command marks a place in the output. Later searches start from such marks, so a
    // line printed earlier cannot satisfy them.
    const auto asked = r.out.find("continue ad");
    ASSERT_NE(asked, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("panel MenuMsg", asked), std::string::npos) << "no fill is told\n"
                                                                     << r.out;
    const auto game = r.out.find("panel UnblockMiniGameScript level 0");
    ASSERT_NE(game, std::string::npos) << "the mini game opens\n" << r.out;
    EXPECT_NE(r.out.find("energy 0 level 4", asked), std::string::npos) << r.out;
    // The script asks for the energy once between opening the mini game and solving it, and that
    // reading has to be 0 still.
    EXPECT_NE(r.out.find("energy 0 level 4", game), std::string::npos)
        << "nothing is paid before it is solved\n"
        << r.out;
    // The script asks alive only once, after the puzzle is solved, so this line cannot come from
    // the time before the death. The reward is 50 energy, not a full 100.
    EXPECT_TRUE(r.has("alive true")) << r.out;
    EXPECT_TRUE(r.has("energy 50 level 2")) << r.out;
}

// The same death as above, with the ad ready this time: control comes back after the ad, the hero
// gets the same 50 energy as from the mini game, and the journal names the reward.
TEST(Life, ARewardedAdRunToItsEndWakesTheHeroWithItsEnergy) {
    test::TempDir d;
    auto args = lifeTest(d, std::string(kAwake) +
                                "energy set 10; hurt damageFire; wait 3; ads ready; continue ad; "
                                "waitcontrol 30; alive; energy; analytics; quit");
    args.insert(args.end(), {"--frames", "4000"});
    auto r = test::runGame(args);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("alive true")) << r.out;
    EXPECT_TRUE(r.has("energy 50 level 2")) << r.out;
    EXPECT_TRUE(r.has("event ANDROIDReward_Ad_Complete type = \"energy\"")) << r.out;
}

// Uses the ice magic, the mask and the mantle under the time scheme and reads their gauges after
// known waits. In the printed lines state 3 goes with a magic in use and state 2 with one at rest.
TEST(Life, TimedMagicsFillEmptyAndRunDownAsTheirTimersSay) {
    test::TempDir d;
    auto r = test::runGame(lifeTest(
        d, std::string(kAwake) +
               "magic scheme time; tp -3 0.52 7.9 0; aim magicPickup_froze; frames 3; press hand; "
               "wait 1.5; state 10 2; state 11 2; magic scheme time; "
               "magic use froze; magic fire; wait 2.5; magic; wait 3; magic; "
               // The mask worn 10 s keeps two thirds; the mantle also runs in a panel.
               "magic use maska; wait 10; magic use maska; "
               "magic use mantiya; press inventory; wait 10; magic; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto froze = magicLines(r.out, "froze");
    ASSERT_GE(froze.size(), 4u) << r.out;
    EXPECT_NE(froze[1].find("state 2 gauge 0.00 left 5.0"), std::string::npos) << froze[1];
    EXPECT_NE(froze[2].find("gauge 0.50"), std::string::npos) << froze[2];
    EXPECT_NE(froze[3].find("gauge 1.00"), std::string::npos) << froze[3];
    const auto maska = magicLines(r.out, "maska");
    ASSERT_FALSE(maska.empty());
    // The last line but one is from the second "magic use maska", which takes the mask off. Ten
    // seconds cost a third, so a full gauge lasts about 30 s: 1 - 10 / 30 = 0.67.
    EXPECT_NE(maska[maska.size() - 2].find("state 2 gauge 0.67"), std::string::npos) << r.out;
    // The worn mantle ran down in the inventory (control disabled); the mask did not refill.
    EXPECT_NE(maska.back().find("state 2 gauge 0.67"), std::string::npos) << r.out;
    const auto mantiya = magicLines(r.out, "mantiya");
    EXPECT_NE(mantiya.back().find("state 3 gauge 0.67"), std::string::npos) << r.out;
}

// Three uses at three places: the first puts the mouse form on, the second is refused under the
// beam, and the third, after the hero is moved 2.5 m along x, takes it off.
TEST(Life, TheMouseFormCannotBeLeftUnderALowBeam) {
    test::TempDir d;
    auto r = test::runGame(lifeTest(
        d, std::string(kAwake) +
               "state 203 2; magic scheme time; magic use mouse; tp -4.5 0.52 6.5 0; frames 10; "
               "magic use mouse; tp -2 0.52 6.5 0; frames 10; magic use mouse; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto mouse = magicLines(r.out, "mouse");
    // The script has no bare "magic" command, so each line comes from one use and the indices
    // below follow the order of the uses.
    ASSERT_EQ(mouse.size(), 3u) << r.out;
    EXPECT_NE(mouse[0].find("state 3"), std::string::npos) << r.out;
    EXPECT_NE(mouse[1].find("state 3"), std::string::npos) << "still under the beam\n" << r.out;
    EXPECT_NE(mouse[2].find("state 2 gauge 0.00"), std::string::npos) << r.out;
}

// Follows one energy balance: 60 armed, 60 - 25 = 35 once the ice ball is fired, and 35 - 10 = 25
// once the mask is put on.
TEST(Life, EnergyPaidMagicsCostTheirPriceWhenUsed) {
    test::TempDir d;
    auto r = test::runGame(lifeTest(
        d, std::string(kAwake) +
               "state 201 2; state 10 2; magic scheme energy; energy set 25; magic use froze; "
               "energy set 60; magic use froze; energy; magic fire; wait 1; energy; state 246; "
               "magic use maska; energy; wait 31; magic; analytics; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto froze = magicLines(r.out, "froze");
    ASSERT_GE(froze.size(), 3u) << r.out;
    // The price of the ice magic is 25 and the hero must have more than that, so at exactly 25 the
    // use is refused and the state stays 2; at 60 it becomes 3.
    EXPECT_NE(froze[0].find("state 2"), std::string::npos) << "25 is not more than 25";
    EXPECT_NE(froze[1].find("state 3"), std::string::npos);
    EXPECT_TRUE(r.has("energy 60 level 2")) << "arming is free\n" << r.out;
    EXPECT_TRUE(r.has("energy 35 level 3")) << r.out;
    EXPECT_TRUE(r.has("state 246 = 2")) << "the ball broke the ice idol\n" << r.out;
    EXPECT_TRUE(r.has("energy 25 level 3")) << r.out;
    // The wait of 31 s is just longer than the mask's 30 s, so it has come off without a second
    // use.
    EXPECT_NE(magicLines(r.out, "maska").back().find("state 2"), std::string::npos) << r.out;
    EXPECT_TRUE(r.has("event ANDROIDUse_Magic type = \"froze\"")) << r.out;
    EXPECT_TRUE(r.has("event ANDROIDUse_Magic type = \"maska\"")) << r.out;
}

// Moves the hero into trigger volumes with tp and gives each 10 frames, or 3 for the harmful ones,
// to act. State 206 goes from 3 to 5 on entry, but a value of 4 is left alone.
TEST(Life, TriggerVolumesSetTheirStatesOnceAndTheSpaceTriggerPicksItsPoint) {
    test::TempDir d;
    auto r = test::runGame(lifeTest(
        d, std::string(kAwake) +
               "state 206 3; tp -1.5 0.52 -1 0; frames 10; state 206; tp 0 0.52 -4 0; frames 10; "
               "state 206 4; tp -1.5 0.52 -1 0; frames 10; state 206; "
               "state 172 1; state 208 1; tp 5 0.52 8.5 0; frames 10; where; "
               "state 208 2; tp 5 0.52 8.5 0; frames 10; where; "
               // The fire hurts half a second after it is entered, the trap at once; both
               // send a killed hero to the first room's point.
               "trace events on; tp -4 0.52 3 0; frames 3; energy; wait 0.6; energy; "
               "trace events off; tp 4 0.52 3 0; frames 3; energy; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("state 206 = 5")) << r.out;
    EXPECT_TRUE(r.has("state 206 = 4")) << r.out;
    // The start point while both states are 1, the first room's point after that.
    EXPECT_NE(r.out.find("-5.00 yaw 0.0 pitch 0.0\nstate 208 = 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("hero 3.50 "), std::string::npos) << r.out;
    // The event and the energy are matched as neighbouring lines: 3 frames after entering the fire
    // the event is out, yet the energy is still 100, which shows the half-second delay.
    const auto fire = r.out.find("event herodeadinfire true\nenergy 100 level 0");
    ASSERT_NE(fire, std::string::npos) << r.out;
    // Starting 10 characters on skips the match just found, so a second event is needed. Tracing
    // is off before the trap is entered, so the trap cannot supply it.
    EXPECT_NE(r.out.find("event herodeadinfire true", fire + 10), std::string::npos) << r.out;
    // Fire and trap take 25 each: 100 to 75, then 75 to 50.
    EXPECT_TRUE(r.has("energy 75 level 1")) << r.out;
    EXPECT_TRUE(r.has("energy 50 level 2")) << r.out;
}

}  // namespace
