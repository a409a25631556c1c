/*
 * Plays the sliding tile boards from scramble to solution and checks what a touch may do on the
 * way. A board is a list of places: currPosition holds the tile at each place, emptyPos is the
 * value that marks the hole, and links names the places a tile can slide between. The smaller
 * boards are also checked against the full set of arrangements that sliding can reach.
 */
#include <algorithm>
#include <map>
#include <set>

#include "game/puzzles/PanelPyatnashkiScript.h"
#include "puzzles/PuzzleFixture.h"

namespace puzzles {

using gh::PanelPyatnashkiScript;

namespace {
const char* const kBoards[] = {"Puzzles/PanelGetHealthScript_1", "Puzzles/PanelGetHealthScript_2",
                               "Puzzles/PanelGetHealthScript_3", "Puzzles/PanelGetHealthScript_4",
                               "Puzzles/PanelGetHealthScript_5", "Puzzles/PanelGetHealthScript_6",
                               "Puzzles/PanelGetHealthScript_7", "Puzzles/PanelGetHealthScript_8",
                               "Puzzles/PanelGetHealthScript_9", "Puzzles/PanelPtatnashki3x3"};

// Every arrangement reachable from the solved one by sliding tiles along the links.
std::set<std::vector<int>> reachable(const PanelPyatnashkiScript& p) {
    // A search from the solved arrangement that takes the newest entry first; the order does not
    // matter, since the whole set is wanted. An arrangement is queued only when it is new, which
    // ends the search. On a 3x3 grid linked side to side the set has 9!/2 = 181440 members.
    std::set<std::vector<int>> seen{p.targetPosition};
    std::vector<std::vector<int>> queue{p.targetPosition};
    while (!queue.empty()) {
        auto s = queue.back();
        queue.pop_back();
        const int hole = static_cast<int>(std::find(s.begin(), s.end(), p.emptyPos) - s.begin());
        // Sliding a tile is a swap of the hole with a linked place.
        for (int n : p.links[static_cast<std::size_t>(hole)]) {
            auto t = s;
            std::swap(t[static_cast<std::size_t>(hole)], t[static_cast<std::size_t>(n)]);
            if (seen.insert(t).second) queue.push_back(t);
        }
    }
    return seen;
}
}  // namespace

class Tiles : public PuzzleWorld, public ::testing::WithParamInterface<const char*> {};

// Asks for the solution anew before each tap and plays just its first move, so the answer must
// hold from any arrangement on the way. The 0.35 s wait lets the slide end, because a touch during
// a slide is ignored. The guard of 2000 taps turns a board that never gets solved into a failure
// instead of an endless loop.
TEST_P(Tiles, EveryScrambleIsUnsolvedSolvableAndSolvedByTouchesAlone) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        eng::Random::seed(seed);
        auto* p = open<PanelPyatnashkiScript>(GetParam());
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->solvedArrangement()) << "seed " << seed;
        if (p->links.size() <= 9) {
            // Kept between seeds, so the costly search runs once per board. This relies on a board
            // having the same links and target at each opening.
            static std::map<std::string, std::set<std::vector<int>>> known;
            auto& r = known[GetParam()];
            if (r.empty()) r = reachable(*p);
            EXPECT_TRUE(r.count(p->currPosition)) << "seed " << seed;
        }
        // The larger boards: walking the hole's trail back is itself the proof.
        for (int guard = 0; guard < 2000 && !p->isCompleteMiniGame; ++guard) {
            auto moves = p->solveMoves();
            ASSERT_FALSE(moves.empty());
            tap(p, moves.front().element);
            seconds(0.35);
        }
        EXPECT_TRUE(p->isCompleteMiniGame) << "seed " << seed;
        seconds(1.1);
        EXPECT_TRUE(handedBack());
    }
    EXPECT_EQ(completions, 3);
}

INSTANTIATE_TEST_SUITE_P(Boards, Tiles, ::testing::ValuesIn(kBoards));

// Calls buttonPressed directly, with no frames between the presses, so the slide is still under
// way when the second touch comes.
TEST_F(PuzzleWorld, ATouchDuringASlideIsIgnoredAndSilent) {
    auto* p = open<PanelPyatnashkiScript>("Puzzles/PanelPtatnashki3x3");
    ASSERT_TRUE(p);
    const int hole =
        static_cast<int>(std::find(p->currPosition.begin(), p->currPosition.end(), p->emptyPos) -
                         p->currPosition.begin());
    const int mover = p->links[static_cast<std::size_t>(hole)].front();
    int stuck = -1;  // a tile with no link to the hole
    for (int c = 0; c < 9 && stuck < 0; ++c) {
        if (c == hole) continue;
        const auto& l = p->links[static_cast<std::size_t>(c)];
        if (std::find(l.begin(), l.end(), hole) == l.end()) stuck = c;
    }
    ASSERT_GE(stuck, 0);
    p->buttonPressed(stuck);
    EXPECT_FALSE(p->wasMove);
    EXPECT_EQ(playing(133), 1);
    p->buttonPressed(mover);
    EXPECT_TRUE(p->wasMove);
    EXPECT_EQ(playing(132), 1);
    const auto during = p->currPosition;
    p->buttonPressed(stuck);
    EXPECT_EQ(playing(133), 1) << "no sound while a tile slides";
    EXPECT_EQ(p->currPosition, during);
    seconds(0.35);
    // The copy taken during the slide still has the tile at its old place: the arrangement changes
    // when the slide ends, not when it starts.
    EXPECT_EQ(p->currPosition[static_cast<std::size_t>(hole)],
              during[static_cast<std::size_t>(mover)]);
}

TEST_F(PuzzleWorld, TheFixedBoardOpensTheSameWayEveryTime) {
    std::vector<std::vector<int>> seen;
    // Two different seeds, so a start that drew on the random generator would be likely to differ.
    // The last check makes sure the fixed start is not simply the ordered row.
    for (std::uint64_t seed : {4u, 9u}) {
        eng::Random::seed(seed);
        auto* p = open<PanelPyatnashkiScript>("Puzzles/PanelGetHealthScript_3");
        ASSERT_TRUE(p);
        seen.push_back(p->currPosition);
        p->clozePanel(0);
        frames(2);
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_NE(seen[0], (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace puzzles
