// Hints in the running game: asking, completing and the progress, across a restart.

#include <gtest/gtest.h>

#include "e2e/Run.h"
#include "support/TempDir.h"

namespace {
// Both runs get the same data directory, which is how the second one finds the saves of the first.
std::vector<std::string> scene3(const test::TempDir& d, const std::string& exec) {
    return {"--headless", "--scene", "Scene3", "--data-dir", d.path().string(), "--exec", exec};
}
}  // namespace

TEST(HintsInScene3, CompletingMovesTheHintOnAndSurvivesARestart) {
    test::TempDir d;
    auto r1 = test::runGame(scene3(
        d, "waitcontrol; hint; frames 70; click HintClose; frames 40; action done 1; action done 2; "
           "action done 3; hints; hint; quit"));
    ASSERT_EQ(r1.exitCode, 0) << r1.out << r1.err;
    EXPECT_TRUE(r1.has("hint 1 frames 2")) << r1.out;
    // The first two actions do not count, so three done of four give (3 - 2) / (4 - 2) = 50
    // percent.
    EXPECT_TRUE(r1.has("action 3 done progress 50.0")) << r1.out;
    // Completing an action clears the current one, and it stays empty until a hint is asked for.
    EXPECT_TRUE(r1.has("hints progress 50.0 current none")) << r1.out;
    EXPECT_TRUE(r1.has("hint 4 frames 3")) << r1.out;
    auto r2 = test::runGame(scene3(d, "waitcontrol; hints; action done 4; hint; quit"));
    ASSERT_EQ(r2.exitCode, 0) << r2.out << r2.err;
    // The last hint of the first run had made action 4 current and saved it.
    EXPECT_TRUE(r2.has("hints progress 50.0 current 4")) << r2.out;
    EXPECT_TRUE(r2.has("action 4 done progress 100.0")) << r2.out;
    EXPECT_TRUE(r2.has("hint none: every action is done")) << r2.out;
}
