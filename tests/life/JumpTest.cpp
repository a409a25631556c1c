// The hero's portal jumps in the running game (LifeTest room): the zoom holds the controls and
// moves the hero half-way through, a jump cannot start inside another, and a dead hero stays
// where the blow put him.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/Run.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kAwake = "wait 6.5; ";

std::vector<std::string> lifeTest(const test::TempDir& d, const std::string& exec) {
    return {"--headless", "--data-dir", d.path().string(), "--scene", "LifeTest", "--exec", exec};
}

std::size_t at(const test::RunResult& r, const std::string& line, std::size_t from = 0) {
    return r.out.find(line, from);
}

TEST(Jump, TheZoomMovesTheHeroHalfWayAndGivesTheControlsBackAtTheEnd) {
    test::TempDir d;
    auto r = test::runGame(
        lifeTest(d, std::string(kAwake) +
                        "jump cornerSpawnPoint zoom; frames 2; where; jump spawnAfterBlow zoom; "
                        "wait 0.5; where; waitcontrol 2; where; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Still at the start while the camera dives in; a second jump on the way is refused.
    const auto first = at(r, "jump cornerSpawnPoint");
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(at(r, "hero 0.00 0.5", first), std::string::npos) << r.out;
    EXPECT_TRUE(r.has("jump refused spawnAfterBlow")) << r.out;
    EXPECT_NE(at(r, "hero -4.50 0.5"), std::string::npos) << r.out;
    // The controls come back 0.8 s after the jump began, with the hero at the first target.
    const auto control = at(r, "control after ");
    ASSERT_NE(control, std::string::npos) << r.out;
    const float after = std::stof(r.out.substr(control + 14));
    EXPECT_GT(after, 0.1f) << r.out;
    EXPECT_LT(after, 0.6f) << r.out;
    EXPECT_EQ(r.out.find("hero -3.00", first), std::string::npos) << r.out;
}

TEST(Jump, AJumpThatKeepsTheDirectionTurnsTheViewByTheYawBetweenThePoints) {
    test::TempDir d;
    // startSpawnPoint faces 0, cornerSpawnPoint 150; the hero faces 0 when he wakes.
    auto r = test::runGame(lifeTest(d, std::string(kAwake) +
                                           "jump startSpawnPoint none cornerSpawnPoint; where; "
                                           "frames 2; where; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // One frame later, not at once.
    EXPECT_TRUE(r.has("hero 0.00 0.50 -5.00 yaw 0.0 pitch 0.0")) << r.out;
    EXPECT_TRUE(r.has("hero 0.00 0.52 -5.00 yaw 150.0 pitch 0.0")) << r.out;
}

TEST(Jump, ADeadHeroDoesNotJumpAndABlowOnTheWayKeepsHimWhereItPutHim) {
    test::TempDir d;
    auto r = test::runGame(lifeTest(
        d, std::string(kAwake) +
               "jump cornerSpawnPoint zoom; frames 2; energy set 10; hurt damageMnogolik "
               "spawnAfterBlow; wait 1.2; alive; where; jump startSpawnPoint none; frames 3; "
               "where; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("alive false")) << r.out;
    EXPECT_TRUE(r.has("jump refused startSpawnPoint")) << r.out;
    EXPECT_EQ(at(r, "hero -4.50"), std::string::npos) << r.out;
    EXPECT_NE(at(r, "hero -3.00 0.5"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("control after"), std::string::npos) << r.out;
}

TEST(Jump, AZoomDuringADialogueLeavesTheControlsWithTheDialogue) {
    test::TempDir d;
    auto r = test::runGame(lifeTest(d, std::string(kAwake) +
                                           "dialog 2; frames 3; jump cornerSpawnPoint zoom; "
                                           "wait 1.2; where; waitcontrol 1; quit"));
    // The jump moves him; the open dialogue keeps the controls, so the wait runs out.
    EXPECT_NE(at(r, "hero -4.50 0.5"), std::string::npos) << r.out;
    EXPECT_TRUE(r.has("error: no control within the wait")) << r.out;
}

}  // namespace
