/*
 * Drives the coin-turning panel by button presses and compares snapshots of its logical state,
 * which changes at the press while the visible turn runs on. The tests therefore control time
 * closely: a second press within 0.35 s is dropped, and completion is reported well before the
 * panel hands the screen back. The last test needs no panel and checks only how the scramble
 * buttons are distributed.
 */
#include <array>

#include "game/puzzles/RotateMonetScript_Item.h"
#include "game/puzzles/RotateMonetsScript_Panel.h"
#include "puzzles/PuzzleFixture.h"

namespace puzzles {

using gh::RotateMonetsScript_Panel;

namespace {
// Flattens both states of each item, in item order, so that two moments can be compared with one
// ==.
std::vector<int> states(const RotateMonetsScript_Panel& p) {
    std::vector<int> s;
    for (const auto& it : p.items) {
        s.push_back(it->stateVertical);
        s.push_back(it->stateHorisontal);
    }
    return s;
}
}  // namespace

TEST_F(PuzzleWorld, ACoinButtonTwiceUndoesItselfAndAQuickSecondPressIsIgnored) {
    auto* p = open<RotateMonetsScript_Panel>("Puzzles/RotateMonets");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->allRight());
    const auto start = states(*p);
    tap(p, 3);
    const auto once = states(*p);
    EXPECT_NE(once, start);
    p->rotateItems(3);  // within 0.35 s
    EXPECT_EQ(states(*p), once);
    seconds(0.4);
    tap(p, 3);
    EXPECT_EQ(states(*p), start);
}

TEST_F(PuzzleWorld, CoinsReportSolvedOnTheLastPressBeforeTheTurnEnds) {
    auto* p = open<RotateMonetsScript_Panel>("Puzzles/RotateMonets");
    ASSERT_TRUE(p);
    auto moves = p->solveMoves();
    ASSERT_FALSE(moves.empty());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_FALSE(p->isCompleteMiniGame);
        p->rotateItems(moves[i].element);
        // 0.4 s outlasts the 0.35 s in which presses are ignored. There is no wait after the last
        // move, so the checks below run while its coin is still turning.
        if (i + 1 < moves.size()) seconds(0.4);
    }
    EXPECT_TRUE(p->isCompleteMiniGame);
    EXPECT_EQ(completions, 1);
    const auto* last =
        p
            ->items[static_cast<std::size_t>(
                RotateMonetsScript_Panel::links[static_cast<std::size_t>(moves.back().element)][0])]
            .get();
    EXPECT_GT(eng::math::angle(last->transform().localRotation(), last->target), 1.0f)
        << "still turning";
    seconds(0.9);
    // With the next wait this brackets the hand-back between 0.9 and 1.1 s after the last press.
    EXPECT_FALSE(handedBack());
    seconds(0.2);
    EXPECT_TRUE(handedBack());
}

TEST(CoinScramble, TheEndButtonsAreDrawnHalfAsOften) {
    // A fixed seed makes the counts, and so the 3% tolerance, repeatable.
    eng::Random::seed(11);
    std::array<int, 12> count{};
    constexpr int kDraws = 220000;
    for (int i = 0; i < kDraws; ++i)
        ++count[static_cast<std::size_t>(RotateMonetsScript_Panel::drawScrambleButton())];
    // Ten inner buttons of weight 1 and two end buttons of weight 0.5 add up to 11, so an inner
    // button expects 220000 / 11 = 20000 draws and an end button 10000.
    const double inner = kDraws / 11.0;
    for (int b = 1; b <= 10; ++b)
        EXPECT_NEAR(count[static_cast<std::size_t>(b)] / inner, 1.0, 0.03) << b;
    EXPECT_NEAR(count[0] / inner, 0.5, 0.03);
    EXPECT_NEAR(count[11] / inner, 0.5, 0.03);
}

}  // namespace puzzles
