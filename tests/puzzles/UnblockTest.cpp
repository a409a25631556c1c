/*
 * Checks the sliding block puzzle from its level text to the played panel. The text is parsed into
 * a grid of codes, the solver proves that the shipped levels can be finished, and the panel is
 * then played with fingers on small levels written here. A grid cell counts x to the right and y
 * downwards, while a drag in panel units has y upwards.
 */
#include <fmt/format.h>

#include "game/puzzles/UnblockMiniGameData.h"
#include "game/puzzles/UnblockMiniGameScript.h"
#include "game/puzzles/UnblockSolver.h"
#include "puzzles/PuzzleFixture.h"

namespace puzzles {

using gh::UnblockMiniGameData;
using gh::UnblockMiniGameScript;
using gh::UnblockSolver;

namespace {
// A block has its code in its first cell, left or top, and the rest of its cells hold 0, so each
// nonzero cell gives one block. With width 4, index 5 is x 1, y 1. The target is set to an index
// into the returned list, not into the grid; it is left untouched if no block starts at the target
// cell, which is why the caller passes in -1.
std::vector<UnblockSolver::Block> blocksOf(const gh::UnblockMiniGameDataItem& l, int& target) {
    std::vector<UnblockSolver::Block> out;
    for (std::size_t i = 0; i < l.levelData.size(); ++i) {
        const int code = l.levelData[i];
        if (!code) continue;
        const int x = static_cast<int>(i) % l.gameWidth, y = static_cast<int>(i) / l.gameWidth;
        if (x == l.targetItemX && y == l.targetItemY) target = static_cast<int>(out.size());
        out.push_back({x, y, gh::UnblockMiniGameDataItem::lengthOf(code),
                       !gh::UnblockMiniGameDataItem::isVertical(code)});
    }
    return out;
}
}  // namespace

TEST(UnblockLevels, AllTwentySixAreSolvableAndGetHarder) {
    auto levels = UnblockMiniGameData::load("unblock/levels");
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->states.size(), 26u);
    // Starting from 0 and rising strictly, level i needs at least i + 1 moves, so the last of the
    // 26 needs 26 or more.
    int previous = 0;
    for (std::size_t i = 0; i < levels->states.size(); ++i) {
        const auto& l = levels->states[i];
        int target = -1;
        const auto blocks = blocksOf(l, target);
        ASSERT_GE(target, 0) << "level " << i;
        const auto path =
            UnblockSolver::solve(l.gameWidth, l.gameHeight, blocks, target, l.finishX, l.finishY);
        ASSERT_TRUE(path) << "level " << i << " cannot be solved";
        const int moves = static_cast<int>(path->size());
        std::cout << fmt::format("unblock level {:2}: {:2} moves, {:2} blocks\n", i, moves,
                                 blocks.size());
        EXPECT_GT(moves, previous) << "level " << i << " is no harder than the one before";
        previous = moves;
    }
}

TEST(UnblockLevels, BadListsAreOneLineNamingTheFault) {
    struct Bad {
        const char* text;
        const char* error;
    };
    for (const Bad& b :
         {Bad{"", "no levels"},
          Bad{"level 0\n..AA\nXX.\n", "line 1: grid rows of different widths"},
          Bad{"level 0\nA.\nA.\nA.\nA.\nA.\nXX\n", "line 1: block A has 5 cells (2 to 4)"},
          Bad{"level 0\nAA.\n.A.\nXX.\n", "line 1: block A is not one straight line"},
          Bad{"level 0\nAA\nBB\n", "line 1: no target block X"},
          Bad{"level 0\nexit 5\nXX\n", "line 2: exit X Y inside a level"},
          Bad{"level 0\nXX\nab\n", "line 3: not a level line: \"ab\""}}) {
        std::string error;
        EXPECT_FALSE(UnblockMiniGameData::parse(b.text, error)) << b.text;
        EXPECT_EQ(error, b.error);
    }
    std::string error;
    auto ok =
        UnblockMiniGameData::parse("# a comment\nlevel 0\nexit 3 0\nXX..\n.A..\n.A..\n", error);
    ASSERT_TRUE(ok) << error;
    const auto& l = ok->states.at(0);
    EXPECT_EQ(l.gameWidth, 4);
    EXPECT_EQ(l.finishX, 3);
    // X starts at cell 0 and lies flat with length 2, which is code 4; A starts at row 1, column
    // 1, so at 1 * 4 + 1 = 5, and stands upright with length 2, which is code 1.
    EXPECT_EQ(l.levelData, (std::vector<int>{4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
}

class Unblock : public PuzzleWorld {
  protected:
    // A panel playing the one level given as text.
    UnblockMiniGameScript* play(const std::string& level) {
        // Does not use open(), because the level has to replace the panel's own before the first
        // frame runs.
        eng::GameObject* go = ui->createCanvasPanel(eng::TemplateRef{"Puzzles/UnblockMiniGame"});
        auto* p = go ? go->getComponent<UnblockMiniGameScript>() : nullptr;
        if (!p) return nullptr;
        std::string error;
        p->setLevels(UnblockMiniGameData::parse("level 0\n" + level, error));
        EXPECT_EQ(error, "");
        p->addCompleteListener(eng::Delegate<>::fromFunction([this] { ++completions; }, this));
        frames(1);
        return p;
    }
    static std::pair<int, int> at(const UnblockMiniGameScript* p, int i) {
        const auto& b = p->items.at(static_cast<std::size_t>(i));
        return {b.posX, b.posY};
    }
};

// Blocks in index order: A (0), X (1), B (2).
constexpr const char* kField =
    "..A...\n"
    "..A...\n"
    "XXA...\n"
    "......\n"
    "......\n"
    "BBB...\n";

// The drags build on one another. B must move to columns 3 to 5 first, or it would stop A in
// column 2 one row short of the bottom. With A down in rows 3 to 5 row 2 is free, and X can run to
// column 4, where its two cells end at the right wall.
TEST_F(Unblock, ABlockStopsAtBlocksAndWallsAndSnapsToTheNearerCell) {
    auto* p = play(kField);
    ASSERT_TRUE(p);
    drag(p, 1, {78 * 5.0f, 0});  // into A, stops before it
    EXPECT_EQ(at(p, 1), std::make_pair(0, 2));
    drag(p, 0, {0, 400});  // up past the top edge
    EXPECT_EQ(at(p, 0), std::make_pair(2, 0));
    drag(p, 0, {0, -78 * 1.4f});  // 1.4 cells down: snaps to 1
    EXPECT_EQ(at(p, 0), std::make_pair(2, 1));
    drag(p, 2, {78 * 2.6f, 0});  // 2.6 cells right: snaps to 3
    EXPECT_EQ(at(p, 2), std::make_pair(3, 5));
    drag(p, 0, {0, -78 * 9.0f});  // down to the bottom edge
    EXPECT_EQ(at(p, 0), std::make_pair(2, 3));
    EXPECT_FALSE(p->isCompleteMiniGame);
    drag(p, 1, {78 * 9.0f, 0});  // across the free row in one move, to the exit
    EXPECT_EQ(at(p, 1), std::make_pair(4, 2));
    EXPECT_TRUE(p->isCompleteMiniGame);
    EXPECT_EQ(completions, 1);
    EXPECT_GE(playing(139), 1);
    // The solved board stays up for a while: control goes back between 1.8 and 2.1 s after the
    // last drag.
    seconds(1.8);
    EXPECT_FALSE(handedBack());
    seconds(0.3);
    EXPECT_TRUE(handedBack());
}

// A has a free cell below it, so it stays at row 0 because the second finger is ignored and not
// because something blocks it.
TEST_F(Unblock, ASecondFingerNeitherTakesABlockNorLetsTheFirstGo) {
    auto* p = play(kField);
    ASSERT_TRUE(p);
    drag(p, 2, {78.0f, 0}, 5, false);  // finger 5 holds B one cell on
    drag(p, 0, {0, -78.0f}, 6, true);  // finger 6 tries A and lifts
    EXPECT_EQ(at(p, 0), std::make_pair(2, 0));
    EXPECT_TRUE(p->isMoveItem) << "finger 6 lifting does not drop finger 5's block";
    eng::Input::scripted().release(5);
    frames(1);
    EXPECT_EQ(at(p, 2), std::make_pair(1, 5));
}

// X already ends at the right wall, so no touch is needed; the count proves the completion is
// announced once, to a listener added before that frame.
TEST_F(Unblock, ALevelThatStandsSolvedCompletesOnItsFirstFrame) {
    auto* p = play("......\n......\n....XX\n......\n......\n......\n");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isCompleteMiniGame);
    EXPECT_EQ(completions, 1);
}

}  // namespace puzzles
