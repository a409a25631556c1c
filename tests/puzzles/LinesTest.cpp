/*
 * Draws a path through the rune's points by taps and checks how it grows, is cut back and is
 * accepted. The order of the points decides, not just the set of them. The hint depends on saved
 * state 133, which has to be set before the panel opens.
 */
#include "game/puzzles/DrawLanesMiniGameScript.h"
#include "puzzles/PuzzleFixture.h"

namespace puzzles {

using gh::DrawLanesMiniGameScript;

namespace {
// Each line stores only its end, so the start point 0 is put in front to give the whole path.
std::vector<int> path(const DrawLanesMiniGameScript& p) {
    std::vector<int> v{0};
    for (const auto& l : p.lines) v.push_back(l.endPoint);
    return v;
}
}  // namespace

// The template's rune: 0-3-1-4-2-5.
TEST_F(PuzzleWorld, ThePathIsCutBackByTouchingItsPointsAndOnlyTheRightOrderSolves) {
    auto* p = open<DrawLanesMiniGameScript>("Puzzles/DrawLanesMiniGame");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->hintIamgeGO->activeSelf()) << "no hint before the plaque was read";
    for (int k : {3, 1, 4}) tap(p, k);
    EXPECT_EQ(path(*p), (std::vector<int>{0, 3, 1, 4}));
    // Touching a point already on the path drops all lines after it: 0-3-1-4 becomes 0-3.
    tap(p, 3);  // back to 3
    EXPECT_EQ(path(*p), (std::vector<int>{0, 3}));
    EXPECT_EQ(p->currPoint, 3);
    tap(p, 0);  // the start clears it all
    EXPECT_TRUE(p->lines.empty());
    // The right points, one stroke backwards: 0-3-1-2-4-5 is not the rune.
    for (int k : {3, 1, 2, 4, 5}) tap(p, k);
    EXPECT_FALSE(p->isCompleteMiniGame);
    // Cuts the wrong path 0-3-1-2-4-5 back to 0-3-1, so that 4, 2, 5 completes the rune without
    // starting over.
    tap(p, 1);
    for (int k : {4, 2, 5}) tap(p, k);
    EXPECT_TRUE(p->isCompleteMiniGame);
    EXPECT_EQ(completions, 1);
    seconds(2.1);
    EXPECT_TRUE(handedBack());
}

TEST_F(PuzzleWorld, TheRuneHintShowsOnlyOnceItsStateIsTwo) {
    gh::GameStates::Instance->setGameStateValue(133, 2, false, false);
    auto* p = open<DrawLanesMiniGameScript>("Puzzles/DrawLanesMiniGame");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->hintIamgeGO->activeSelf());
}

}  // namespace puzzles
