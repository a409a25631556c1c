/*
 * Checks what the game carries across process starts: language choice, converted hint counts, door
 * positions and sound volumes. Each test scripts a headless run through the console and reads the
 * printed lines. Where a second run follows in the same temporary directory, it sees only what the
 * first one saved.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "e2e/Run.h"
#include "support/TempDir.h"

using test::runGame;

namespace {
std::vector<std::string> headless(const test::TempDir& d, const std::string& exec,
                                  const std::string& scene = "") {
    std::vector<std::string> a{"--headless", "--data-dir", d.path().string(), "--exec", exec};
    // Without a scene name the option is left out altogether, and the game picks its own starting
    // scene.
    if (!scene.empty()) a.insert(a.end(), {"--scene", scene});
    return a;
}
// The yaw of the first "pose NAME ..." line of a run (-1 when there is none).
float firstYaw(const std::string& out, const std::string& name) {
    // The space after the name keeps "door" from matching a longer name that begins with it.
    const auto p = out.find("pose " + name + " ");
    if (p == std::string::npos) return -1;
    float x, y, z, ex, ey;
    // Skips "pose ", the name and one space: 5 + 4 + 1 = 10 characters for "door". The fifth
    // number is the turn about y.
    if (std::sscanf(out.c_str() + p + 6 + name.size(), "%f %f %f %f %f", &x, &y, &z, &ex, &ey) != 5)
        return -1;
    return ey;
}
std::vector<std::string> language(const char* lang) {
    // LC_ALL and LC_MESSAGES outrank LANG, so they are emptied to let LANG decide whatever the
    // machine running the tests has set.
    return {"LC_ALL=", "LC_MESSAGES=", std::string("LANG=") + lang};
}
}  // namespace

TEST(GameCore, TheSystemLanguageChoosesTheGamesLanguageOnAFreshStart) {
    {
        test::TempDir d;
        auto r = runGame(headless(d, "pref CURR_LANG_KEY; lang; quit"), language("ru_RU.UTF-8"));
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_TRUE(r.has("pref CURR_LANG_KEY = 0")) << r.out;
        EXPECT_TRUE(r.has("lang 0")) << r.out;
    }
    test::TempDir d;
    auto r = runGame(headless(d, "pref CURR_LANG_KEY; lang; quit"), language("pl_PL.UTF-8"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Russian is stored as a choice, but Polish leaves no pref behind and the game falls back to
    // language 1.
    EXPECT_TRUE(r.has("pref CURR_LANG_KEY absent")) << r.out;
    EXPECT_TRUE(r.has("lang 1")) << r.out;
}

TEST(GameCore, AnOldHintCountBecomesCoinsAtTheNextStart) {
    test::TempDir d;
    auto r1 = runGame(headless(d, "pref hintsCount 3 int; quit"));
    ASSERT_EQ(r1.exitCode, 0) << r1.out << r1.err;
    auto r2 = runGame(headless(d, "pref KEY_COINS_COUNT; pref hintsCount; quit"));
    // Each old hint is worth five coins: 3 * 5 = 15. The old key must go, or the next start could
    // pay again.
    EXPECT_TRUE(r2.has("pref KEY_COINS_COUNT = 15")) << r2.out;
    EXPECT_TRUE(r2.has("pref hintsCount absent")) << r2.out;
}

TEST(GameCore, ADoorOpensThroughItsTouchTargetAndStaysOpen) {
    test::TempDir d;
    // The door turns for 60 frames. The first pose is read 1 + 29 = 30 frames after the touch,
    // near 45 degrees, and the second after 32 more, at 62, when the turn is over.
    auto r = runGame(headless(d,
                              "frames 1; touch door; touch door hand; frames 1; touch door; sound; "
                              "frames 29; pose door; touch door; frames 32; pose door; touch door; "
                              "pref doorStete1space0scene2; quit",
                              "DoorTest"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("button door door")) << r.out;
    EXPECT_TRUE(r.has("touch door hand")) << r.out;
    EXPECT_TRUE(r.has("button door none")) << "no button while it moves\n" << r.out;
    EXPECT_TRUE(r.has("sound S11 loading")) << r.out;
    const float halfway = firstYaw(r.out, "door");
    EXPECT_GT(halfway, 30) << r.out;
    EXPECT_LT(halfway, 60) << "half a second into its one-second turn\n" << r.out;
    EXPECT_TRUE(r.has("pose door 0.000 0.000 2.000 0.0 90.0 0.0 active")) << r.out;
    EXPECT_TRUE(r.has("button door hand")) << r.out;
    EXPECT_TRUE(r.has("pref doorStete1space0scene2 = 2")) << r.out;

    // The second process must show the door at 90 degrees after two frames, far too few for a
    // turn, so it was placed open and not swung.
    auto again = runGame(headless(d, "frames 2; pose door; touch door; sound; quit", "DoorTest"));
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_TRUE(again.has("pose door 0.000 0.000 2.000 0.0 90.0 0.0 active")) << again.out;
    EXPECT_TRUE(again.has("button door hand")) << again.out;
    EXPECT_TRUE(again.has("sounds 0")) << "opened without its sound\n" << again.out;
}

TEST(GameCore, AGameKilledDuringAnAdKeepsThePlayersVolumes) {
    test::TempDir d;
    auto r1 = runGame(headless(d, "sound volume 0.4; quit"));
    ASSERT_TRUE(r1.has("sound volume 0.4")) << r1.out << r1.err;
    {
        // The three frames after muting give a wrongly stored zero the chance to reach the disk
        // before the kill, so the next run would see it.
        test::GameProcess p(headless(d, "sound ad on; frames 3; echo muted; wait 600"));
        ASSERT_TRUE(p.waitForLine("sound ad on volume 0 music 0"));
        ASSERT_TRUE(p.waitForLine("muted"));
        p.killHard();
    }
    auto r2 =
        runGame(headless(d, "pref SM_SoundVolume; pref SM_MusicVolume; sound volume 0.4; quit"));
    EXPECT_TRUE(r2.has("pref SM_SoundVolume = 0.4")) << r2.out;
    EXPECT_TRUE(r2.has("pref SM_MusicVolume = 1")) << r2.out;
}
