#include "game/puzzles/DirectionPyatnashkiScript.h"
#include "puzzles/PuzzleFixture.h"

namespace puzzles {

using gh::DirectionPyatnashkiScript;

TEST_F(PuzzleWorld, ArrowsLightFromTheKeyAndSlidesRelightTheKnownTilesAtOnce) {
    auto* p = open<DirectionPyatnashkiScript>("Puzzles/DirectionPyatnashki0");
    ASSERT_TRUE(p);
    // Stage 0: (0,1) right -> (1,1) right -> (2,1) is the hole: two tiles, one by one.
    EXPECT_TRUE(p->isLit(0, 1));
    EXPECT_FALSE(p->isLit(1, 1));
    EXPECT_TRUE(p->busy());
    seconds(0.12);
    EXPECT_TRUE(p->isLit(1, 1));
    EXPECT_GE(playing(356), 1);
    frames(1);
    EXPECT_FALSE(p->busy());
    EXPECT_FALSE(p->isLit(3, 3)) << "the end tile points down, not into the lock";

    tap(p, 2 * 4 + 2);  // (2,2) points down, below the hole: it slides up into it
    EXPECT_TRUE(p->busy());
    tap(p, 1 * 4 + 0);  // ignored while sliding
    for (int f = 0; f < 60 && p->waitCompleteMove; ++f) frames(1);
    // (1,1) right -> (2,1) now down -> (2,2) the hole: the known tiles lit in the same frame.
    EXPECT_TRUE(p->isLit(0, 1));
    EXPECT_TRUE(p->isLit(1, 1));
    EXPECT_FALSE(p->isLit(2, 1));
    seconds(0.12);
    EXPECT_TRUE(p->isLit(2, 1));
    frames(2);
    const std::string before = p->panelState();
    tap(p, 0);          // (0,0): no hole beside it
    tap(p, 2 * 4 + 2);  // the hole itself
    frames(2);
    EXPECT_EQ(p->panelState(), before);

    for (int guard = 0; guard < 60 && completions == 0; ++guard) {
        auto moves = p->solveMoves();
        ASSERT_FALSE(moves.empty()) << p->panelState();
        tap(p, moves.front().element);
        for (int f = 0; f < 200 && p->busy() && completions == 0; ++f) frames(1);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(p->isCompleteMiniGame) << "this puzzle keeps input blocked by its own flag";
    EXPECT_TRUE(p->busy());
    seconds(2.1);
    EXPECT_TRUE(handedBack());
}

}  // namespace puzzles
