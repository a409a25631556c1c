/*
 * Checks the inventory's cells, its hand and its saved preferences, largely by comparing the exact
 * sequence of UI calls that an action causes. The fixture starts space 0 and empties the journal.
 * A typical test then fills cells with addItemToInventory, picks one with itemPrecced and clears
 * uiCalls again just before the step it examines. Cells count from 0 and item ids from 1, because
 * 0 marks an empty cell or an empty hand.
 */
#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/core/MyEventsNames.h"
#include "game/inventory/Items.h"

using gh::InventoryManager;

namespace {

class Inventory : public gt::GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        makeManagers();
        startSpace(0);
        inv = InventoryManager::Instance.get();
        // Drops whatever starting the space has already sent to the UI.
        uiCalls.clear();
    }
    // The ids differ, so nothing stacks and, in an empty inventory, item from + i lands in cell i:
    // (1, 3) puts items 1, 2 and 3 into cells 0, 1 and 2.
    void fillWithDifferentItems(int from, int count) {
        for (int i = 0; i < count; ++i) inv->addItemToInventory(from + i, 0);
    }
    // Builds the preference name for space 0 only: ("cellState", 1) gives
    // "space0scene2cellState1".
    std::string key(const char* what, int cell) {
        return "space0scene2" + std::string(what) + std::to_string(cell);
    }
    InventoryManager* inv = nullptr;
};

}  // namespace

TEST_F(Inventory, ANewSpaceStartsEmptyAndASavedOneIsReadBack) {
    for (int i = 0; i < InventoryManager::cellCount; ++i) {
        EXPECT_EQ(inv->cellState[i], 0);
        EXPECT_EQ(inv->itemAmount[i], 0);
    }
    EXPECT_TRUE(inv->isItemInInventory(0)) << "0 names the empty cells";
    inv->addItemToInventory(4, 0.1f);
    inv->addItemToInventory(4, 0.1f);
    inv->addItemToInventory(9, 0.1f);
    // Takes item 9 into the hand, so that the restart below has a hand to empty.
    inv->itemPrecced(1);
    EXPECT_EQ(prefs().getInt(key("cellState", 0)), 4);
    EXPECT_EQ(prefs().getInt(key("itemAmount", 0)), 2);
    EXPECT_EQ(prefs().getInt(key("cellState", 1)), 9);

    startSpace(0);  // continuing the game
    EXPECT_EQ(inv->cellState[0], 4);
    EXPECT_EQ(inv->itemAmount[0], 2);
    EXPECT_EQ(inv->cellState[1], 9);
    EXPECT_EQ(inv->InHandItemInd(), 0) << "the hand is empty after a start";
    EXPECT_EQ(inv->cellSelectedInd, -1);
    uiCalls.clear();
    inv->initCellPanelOnStart();
    std::vector<std::string> expected;
    // Every cell is announced, filled or not, as an amount followed by a state: 2 for a filled
    // cell, 3 for an empty one. The skins follow once all the cells are done. Here that begins
    // "amount 0 2", "cellState 0 2", "amount 1 1" and, for the first empty cell, "amount 2 0",
    // "cellState 2 3".
    for (int i = 0; i < 12; ++i) {
        expected.push_back("amount " + std::to_string(i) + " " +
                           std::to_string(inv->itemAmount[i]));
        expected.push_back("cellState " + std::to_string(i) + (i < 2 ? " 2" : " 3"));
    }
    expected.push_back("skin+ 4 0");
    expected.push_back("skin+ 9 1");
    EXPECT_EQ(uiCalls, expected);
}

TEST_F(Inventory, APlaySceneLoadedAgainStartsWithTheHandEmpty) {
    fillWithDifferentItems(1, 2);
    inv->itemPrecced(1);
    ASSERT_EQ(inv->InHandItemInd(), 2);
    inv->initCellPanelOnStart();  // the play scene again: a fresh panel and hand slot
    EXPECT_EQ(inv->InHandItemInd(), 0);
    EXPECT_EQ(inv->cellSelectedInd, -1);
    uiCalls.clear();
    inv->itemPrecced(1);  // takes the item into the hand, never "puts back" an unseen one
    EXPECT_EQ(inv->InHandItemInd(), 2);
    // State 1 marks the cell whose item is in the hand.
    EXPECT_EQ(uiCalls, (gt::Journal{"handImage 2", "handAmount 1", "cellState 1 1"}));
}

TEST_F(Inventory, AnItemAlreadyHeldStacksEvenInAFullInventory) {
    fillWithDifferentItems(1, 12);
    // True with all twelve cells taken: the question is whether this item finds room, and a stack
    // of the same item counts as room.
    EXPECT_TRUE(inv->hasEmptyCell(5));
    uiCalls.clear();
    inv->addItemToInventory(5, 0.1f);
    EXPECT_EQ(inv->cellState[4], 5);
    EXPECT_EQ(inv->itemAmount[4], 2);
    // Stacking changes the amount alone; the cell keeps its state and skin, unlike the first unit
    // of a new item.
    EXPECT_EQ(uiCalls, (gt::Journal{"amount 4 2", "take 5"}));

    eng::log::Capture cap;
    EXPECT_FALSE(inv->hasEmptyCell(20));
    EXPECT_TRUE(cap.contains("Инвентарь полон"));
    // Adding refuses by itself too, so a caller that skips hasEmptyCell cannot overwrite a cell.
    inv->addItemToInventory(20, 0.1f);
    EXPECT_FALSE(inv->isItemInInventory(20)) << "a full inventory takes nothing";
}

TEST_F(Inventory, ANewItemTakesTheFirstEmptyCell) {
    fillWithDifferentItems(1, 3);
    inv->removeItemFromInventory(2);  // cell 1 empties
    uiCalls.clear();
    inv->addItemToInventory(30, 0.1f);
    EXPECT_EQ(inv->cellState[1], 30);
    // Cell 1 is filled before cell 3, which was never used. The skin comes last, after the cell's
    // amount and state and the take animation.
    EXPECT_EQ(uiCalls, (gt::Journal{"amount 1 1", "cellState 1 2", "take 30", "skin+ 30 1"}));
}

TEST_F(Inventory, SelectingACellPutsItsItemInTheHandAndPressingItAgainPutsItBack) {
    gt::EventLog log;
    log.listen(gh::MyEventsNames::ITEM_TAKEN_TO_HAND);
    fillWithDifferentItems(1, 2);
    // A second unit of item 2, so that the hand has to show the amount of the cell and not just 1.
    inv->addItemToInventory(2, 0);
    uiCalls.clear();
    inv->itemPrecced(5);  // empty
    EXPECT_TRUE(uiCalls.empty());
    inv->itemPrecced(1);
    EXPECT_EQ(inv->InHandItemInd(), 2);
    EXPECT_EQ(uiCalls, (gt::Journal{"handImage 2", "handAmount 2", "cellState 1 1"}));
    EXPECT_EQ(log.heard.size(), 1u);

    uiCalls.clear();
    inv->itemPrecced(0);  // another cell: the first is put back first
    // The old item leaves the hand and its cell returns to state 2 before the new one is shown;
    // the other way round, "handEmpty" would wipe the new item.
    EXPECT_EQ(uiCalls, (gt::Journal{"handEmpty", "cellState 1 2", "handImage 1", "handAmount 1",
                                    "cellState 0 1"}));
    EXPECT_EQ(inv->cellSelectedInd, 0);

    uiCalls.clear();
    inv->itemPrecced(0);
    EXPECT_EQ(inv->InHandItemInd(), 0);
    EXPECT_EQ(inv->cellSelectedInd, -1);
    EXPECT_EQ(uiCalls, (gt::Journal{"handEmpty", "cellState 0 2"}));
    // The two events come from taking item 2 and then item 1.
    EXPECT_EQ(log.heard.size(), 2u) << "putting an item back raises nothing";
}

TEST_F(Inventory, TakingTheLastUnitOfTheItemInTheHandEmptiesTheHand) {
    inv->addItemToInventory(7, 0);
    inv->addItemToInventory(7, 0);
    inv->itemPrecced(0);
    uiCalls.clear();
    inv->removeItemFromInventory(7);
    // The hand shows the same stack as its cell, so both amounts are updated.
    EXPECT_EQ(uiCalls, (gt::Journal{"amount 0 1", "handAmount 1"}));
    EXPECT_EQ(inv->InHandItemInd(), 7);
    uiCalls.clear();
    inv->removeItemFromInventory(7);
    // With the last unit the hand is emptied before the skin leaves the panel, and the selection
    // goes back to -1.
    EXPECT_EQ(uiCalls, (gt::Journal{"amount 0 0", "handAmount 0", "handEmpty", "skin- 7 0"}));
    EXPECT_EQ(inv->InHandItemInd(), 0);
    EXPECT_EQ(inv->cellSelectedInd, -1);
    EXPECT_EQ(inv->cellState[0], 0);
    // The default of -1 tells a stored 0 from a missing key: an emptied cell is saved as 0, not
    // deleted.
    EXPECT_EQ(prefs().getInt(key("cellState", 0), -1), 0);
    EXPECT_EQ(prefs().getInt(key("itemAmount", 0), -1), 0);
}

TEST_F(Inventory, EmptyingAnotherCellLeavesTheHandAlone) {
    inv->addItemToInventory(3, 0);
    inv->addItemToInventory(8, 0);
    inv->itemPrecced(0);
    uiCalls.clear();
    inv->removeItemFromInventory(8);
    // No hand entry appears, because the cell that empties is not the selected one.
    EXPECT_EQ(uiCalls, (gt::Journal{"amount 1 0", "skin- 8 1"}));
    EXPECT_EQ(inv->InHandItemInd(), 3);
    EXPECT_EQ(inv->cellSelectedInd, 0);
    uiCalls.clear();
    inv->removeItemFromInventory(8);  // not held any more
    EXPECT_TRUE(uiCalls.empty());
}

TEST_F(Inventory, DeletingASpaceRemovesItsKeysOnly) {
    inv->addItemToInventory(3, 0);
    // Written directly, as only space 0 is started here. The cell number is the same in both
    // spaces, so only the prefix tells the keys apart.
    prefs().setInt("space1scene3cellState0", 1);
    prefs().setInt("space1scene3itemAmount0", 1);
    inv->deleteProgress(0);
    EXPECT_FALSE(prefs().hasKey(key("cellState", 0)));
    EXPECT_FALSE(prefs().hasKey(key("itemAmount", 0)));
    EXPECT_TRUE(prefs().hasKey("space1scene3cellState0"));
    EXPECT_EQ(inv->cellState[0], 3) << "the model in memory stays";
}

TEST_F(Inventory, TheCatalogueNamesEveryItemOfBothSpaces) {
    const auto& items = gh::Items::items();
    // Asserted, not expected, because the lines below index up to 35.
    ASSERT_EQ(items[0].size(), 36u);
    EXPECT_EQ(items[0][0].ind, 1);
    // The trailing space is part of the stored name.
    EXPECT_EQ(items[0][0].name, "key1 ");
    EXPECT_EQ(items[0][35].name, "kirka2 ");
    EXPECT_EQ(static_cast<int>(gh::Items::gameItemsSpace0::keyDoor27), 35);
    EXPECT_EQ(static_cast<int>(gh::Items::gameItemsSpace0::meshokRicar), 30);
    // Space 1: one table, the ids of the enumeration name the same items as the catalogue.
    using S1 = gh::Items::gameItemsSpace1;
    const std::pair<S1, const char*> space1[] = {{S1::testItemTorv1, "testItemTorv1"},
                                                 {S1::testItemTorv2, "testItemTorv2"},
                                                 {S1::seriuygeirugywrei, "seriuygeirugywrei"},
                                                 {S1::gaechniyKluch, "gaechniyKluch"}};
    // The size must match before the loop indexes the catalogue by id.
    ASSERT_EQ(items[1].size(), std::size(space1));
    for (const auto& [id, name] : space1) {
        const int i = static_cast<int>(id);
        // Ids start at 1, so id i sits at index i - 1.
        EXPECT_EQ(items[1][i - 1].ind, i);
        EXPECT_EQ(items[1][i - 1].name, name) << "id " << i;
    }
}
