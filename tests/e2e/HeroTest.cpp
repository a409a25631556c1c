/*
 * Plays the hero from the console in Scene3: waking, walking, taking an item, restarting and
 * looking around. Movement is judged from the "hero ..." lines, which heroLines() gathers in print
 * order, so the tests pick them by index and a command added to a script shifts those that follow.
 * Sounds, prefs and events are matched as text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "e2e/Run.h"
#include "support/TempDir.h"

using test::runGame;

namespace {

std::vector<std::string> scene3(const test::TempDir& d, const std::string& exec) {
    return {"--headless", "--data-dir", d.path().string(), "--scene", "Scene3", "--exec", exec};
}

// x, y, z, yaw, pitch of every "hero ..." line (where, tp), in order.
std::vector<std::array<float, 5>> heroLines(const std::string& out) {
    std::vector<std::array<float, 5>> lines;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        // The last line may lack a newline; npos as the length then takes the rest of the text.
        const std::string line = out.substr(at, end == std::string::npos ? end : end - at);
        std::array<float, 5> v{NAN, NAN, NAN, NAN, NAN};
        // Only a line giving all five numbers is kept, so other output beginning with "hero"
        // doesn't disturb the indices.
        if (std::sscanf(line.c_str(), "hero %f %f %f yaw %f pitch %f", &v[0], &v[1], &v[2], &v[3],
                        &v[4]) == 5)
            lines.push_back(v);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

int count(const std::string& out, const std::string& what) {
    int n = 0;
    for (std::size_t p = out.find(what); p != std::string::npos; p = out.find(what, p + 1)) ++n;
    return n;
}

}  // namespace

TEST(Hero, WalksOnWoodWithItsStepsTakesAnItemAndTheNextProcessRestoresAll) {
    test::TempDir d;
    // Once the waking of a new game is over: the hall's wood floor, 3 m ahead.
    std::string walkSteps;
    // Looks at the sounds six times over 0.9 s of walking, since a single look could fall between
    // two steps.
    for (int i = 0; i < 6; ++i) walkSteps += "joystick 0 1 0.15; sound; ";
    auto r = runGame(
        scene3(d,
               "echo start; waitcontrol; where; tp 0 0.52 6.5 0; frames 10; where; joystick 0 1 1; "
               "where; " +
                   walkSteps +
                   "tp 2.2 0.52 7.2 0; aim boxTorv1; frames 3; aimed; press hand; frames 30; "
                   "pref space1scene3cellState0; pref space1scene3itemAmount0; "
                   "trace events on; cell 0; trace events off; hand; press close; frames 20; "
                   "tp 1 0.52 7 90; frames 5; where; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // where; tp; where; where; tp; tp; where
    const auto lines = heroLines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    const auto woke = lines[0];
    EXPECT_NEAR(woke[2], -3.5f, 0.05f) << "woke at the spawn point\n" << r.out;
    // Index 2 is read once the hero has settled for ten frames, index 3 after one second of full
    // stick, so the difference in z is the walking speed: about 3 m/s.
    const auto before = lines[2], after = lines[3];
    const float walked = after[2] - before[2];
    EXPECT_GT(walked, 2.9f) << r.out;
    EXPECT_LT(walked, 3.3f) << r.out;
    EXPECT_NEAR(after[0], 0, 0.02f);

    // Wood steps only: S6..S9.
    int wood = 0;
    // The space after the number keeps S6 from also matching S60 and the like.
    for (int s = 6; s <= 9; ++s) wood += count(r.out, "sound S" + std::to_string(s) + " ");
    EXPECT_GE(wood, 2) << r.out;
    for (int s : {2, 3, 4, 5, 15, 16, 17, 18, 141, 142, 143, 144})
        EXPECT_EQ(count(r.out, "sound S" + std::to_string(s) + " "), 0) << s;

    EXPECT_TRUE(r.has("aimed boxTorv1 hand")) << r.out;
    EXPECT_TRUE(r.has("pref space1scene3cellState0 = 1")) << r.out;
    EXPECT_TRUE(r.has("pref space1scene3itemAmount0 = 1")) << r.out;
    EXPECT_TRUE(r.has("event ITEM_TAKEN_TO_HAND true")) << r.out;
    EXPECT_TRUE(r.has("hand 1 1")) << r.out;
    const auto last = lines[6];
    EXPECT_NEAR(last[0], 1, 0.05f);
    EXPECT_NEAR(last[2], 7, 0.05f);

    auto r2 = runGame(scene3(d, "frames 3; where; inventory; hand; quit"));
    ASSERT_EQ(r2.exitCode, 0) << r2.out << r2.err;
    // Must stop the test here when the line is missing, as the next statement indexes the result.
    ASSERT_EQ(heroLines(r2.out).size(), 1u) << r2.out;
    const auto back = heroLines(r2.out)[0];
    EXPECT_NEAR(back[0], 1, 0.05f) << r2.out;
    EXPECT_NEAR(back[2], 7, 0.05f) << r2.out;
    // The hero was left at yaw 90, so this shows that the position is restored but the turn is
    // not.
    EXPECT_NEAR(back[3], 0, 0.05f) << "a loaded hero faces yaw 0";
    EXPECT_TRUE(r2.has("cell 0 1 1")) << r2.out;
    // The item is still in cell 0, but being held isn't carried over: "hand 1 1" before the
    // restart, "hand 0 0" after it.
    EXPECT_TRUE(r2.has("hand 0 0")) << "the hand is empty after a start\n" << r2.out;
    EXPECT_EQ(r2.err.find("initOnStartHero_IEnumerator"), std::string::npos) << "no waking";
}

TEST(Hero, LookTurnsByFingerDragAndAimFacesAnObject) {
    test::TempDir d;
    auto r = runGame(scene3(d,
                            "waitcontrol; look 90 0; where; look -120 25; where; look 0 -200; "
                            "where; aim wrenchKluch; aim nothingHere; look x 1; quit"));
    const auto lines = heroLines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    const auto a = lines[0], b = lines[1], c = lines[2];
    EXPECT_NEAR(a[3], 90, 0.2f) << r.out;
    EXPECT_NEAR(a[4], 0, 0.2f);
    // Turns add up and wrap into 0..360: 90 - 120 = -30, shown as 330.
    EXPECT_NEAR(b[3], 330, 0.2f);
    EXPECT_NEAR(b[4], 25, 0.2f);
    // 25 - 200 would be -175, but the pitch is held at -60; negative pitch looks up.
    EXPECT_NEAR(c[4], -60, 0.2f) << "stopped at the upper limit";
    EXPECT_NE(r.out.find("aim wrenchKluch yaw "), std::string::npos) << r.out;
    EXPECT_TRUE(r.has("error: no active object \"nothingHere\"")) << r.out;
    EXPECT_TRUE(r.has("error: look takes numbers: DYAW DPITCH")) << r.out;
    EXPECT_NE(r.exitCode, 0) << "a failing command fails the script";
}
