/*
 * Checks how the three-part mechanism turns an angle into a sector, places parts from the player's
 * hand and decides that it is solved. Placement is kept in game states 162 to 164 and outlives the
 * panel, while the turned positions belong to one opening and start again at 0. Two page panels
 * are also opened to compare when they count as complete.
 */
#include "game/inventory/InventoryManager.h"
#include "game/puzzles/Panel3DetalsScript.h"
#include "game/puzzles/PanelKniga1.h"
#include "puzzles/PuzzleFixture.h"

namespace puzzles {

using gh::Panel3DetalsScript;

TEST(Panel3Detals, SectorsHaveInclusiveBoundsAndGapsReadZero) {
    // Angles are in degrees and both ends of a sector belong to it. Sector 7 lies across the wrap
    // at 180, so 170 and -170 both fall in it, while 6, 101 and 160 lie in gaps.
    const std::pair<float, int> cases[] = {{80, 1},   {100, 1}, {101, 0},  {33, 2},   {53, 2},
                                           {-5, 3},   {5, 3},   {6, 0},    {-55, 4},  {-35, 4},
                                           {-100, 5}, {-80, 5}, {-125, 6}, {-145, 6}, {170, 7},
                                           {-170, 7}, {180, 7}, {125, 8},  {145, 8},  {160, 0}};
    for (auto [angle, sector] : cases)
        EXPECT_EQ(Panel3DetalsScript::getPosition(angle), sector) << angle;
}

TEST_F(PuzzleWorld, TheMechanismPlacesPartsFromTheHandAndOpensWhenAllPointRight) {
    auto& inv = *gh::InventoryManager::Instance;
    inv.addItemToInventory(Panel3DetalsScript::detalGolovolomki, 0);
    inv.InHandItemInd(Panel3DetalsScript::detalGolovolomki);
    auto* p = open<Panel3DetalsScript>("Puzzles/Panel3Detals");
    ASSERT_TRUE(p);
    EXPECT_EQ(state(162), 2) << "the first part is placed at every opening";
    EXPECT_FALSE(p->detal2->activeSelf());
    EXPECT_FALSE(p->elementPoint(2)) << "part 3 is not there to touch";
    // Turning part 1 with part 2 in hand places part 2 as well.
    drag(p, 0, {0, -90});
    EXPECT_EQ(state(163), 2);
    EXPECT_TRUE(p->detal2->activeSelf());
    EXPECT_EQ(inv.InHandItemInd(), 0);
    EXPECT_EQ(p->currPositionDetal[0], 5);
    // The offset (-64, 64) points at 135 degrees, inside sector 8. The next one, (-90, 30), points
    // at about 162 degrees, in the gap between 145 and 170, and reads 0.
    drag(p, 1, {-64, 64});
    EXPECT_EQ(p->currPositionDetal[1], 8);
    drag(p, 1, {-90, 30});  // between sectors
    EXPECT_EQ(p->currPositionDetal[1], 0);
    drag(p, 1, {-64, 64});
    EXPECT_FALSE(p->isCompleteMiniGame) << "part 3 is missing, its sector stays 0";
    p->clozePanel(0);
    seconds(1);

    // Marks part 3 as placed through its saved state, without which the puzzle could not be
    // solved.
    gh::GameStates::Instance->setGameStateValue(164, 2, true, true);
    auto* q = open<Panel3DetalsScript>("Puzzles/Panel3Detals");
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->detal2->activeSelf()) << "placed parts stay placed";
    EXPECT_EQ(q->currPositionDetal, (std::array<int, 3>{0, 0, 0})) << "but not turned";
    for (const auto& m : q->solveMoves()) drag(q, m.element, m.offset);
    EXPECT_TRUE(q->isCompleteMiniGame);
    EXPECT_EQ(completions, 1);
    EXPECT_GE(playing(139), 1);
}

TEST_F(PuzzleWorld, TheMagicPageCountsAsDoneOnOpeningTheBookPageNever) {
    ASSERT_TRUE(open<gh::PanelKniga1>("Puzzles/PanelKniga1"));
    frames(2);
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(open<gh::PanelPodsMagic>("Puzzles/PanelPodsMagic"));
    EXPECT_EQ(completions, 1);
}

}  // namespace puzzles
