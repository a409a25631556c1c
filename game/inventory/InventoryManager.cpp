/*
 * Keeps item ids and counts in two parallel arrays, where id 0 means an empty cell. Changes to
 * them are written to Prefs under the current space's name and then mirrored to the in-game UI,
 * which may be absent. initStates loads a space's cells, and initCellPanelOnStart draws them on a
 * fresh panel. The selected cell and the item in hand live in memory only and are not saved.
 */
#include "game/inventory/InventoryManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/IInGameUi.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"

namespace gh {

namespace {
IInGameUi* ui(const char* call) {
    return Seam<IInGameUi>::get(call);
}
}  // namespace

void InventoryManager::awake() {
    // The first manager to wake keeps the role; a later one does not replace it.
    if (!Instance) Instance = this;
}

// For space "s" and cell 3 the keys are "scellState3" and "sitemAmount3". Changing this form would
// orphan existing saves.
std::string InventoryManager::key(const std::string& space, const char* what, int cell) {
    return space + what + std::to_string(cell);
}

void InventoryManager::saveCell(int cell) {
    eng::Prefs::instance().setInt(key(GameSettings::getCurrSpaceName(), CELLSTATE_KEY, cell),
                                  cellState[cell]);
}

void InventoryManager::saveAmount(int cell) {
    eng::Prefs::instance().setInt(key(GameSettings::getCurrSpaceName(), ITEMAMOUNT_KEY, cell),
                                  itemAmount[cell]);
}

// Returns the lowest matching cell or -1. Passing 0 finds the first empty cell.
int InventoryManager::findCell(int itemInd) const {
    for (int i = 0; i < cellCount; ++i)
        if (cellState[i] == itemInd) return i;
    return -1;
}

void InventoryManager::initStates() {
    // Cleared first, so cells with no saved key end up empty instead of keeping what another space
    // had loaded.
    cellState.fill(0);
    itemAmount.fill(0);
    cellSelectedInd = -1;
    inHandItemInd = 0;
    const eng::Prefs& p = eng::Prefs::instance();
    const std::string& space = GameSettings::getCurrSpaceName();
    for (int i = 0; i < cellCount; ++i) {
        const std::string k = key(space, CELLSTATE_KEY, i);
        if (!p.hasKey(k)) continue;
        cellState[i] = p.getInt(k, 0);
        itemAmount[i] = p.getInt(key(space, ITEMAMOUNT_KEY, i), 0);
    }
}

void InventoryManager::initCellPanelOnStart() {
    // This manager outlives the play scene, its panel and hand slot do not: every play scene
    // starts with the hand empty, as its fresh panel shows it.
    cellSelectedInd = -1;
    inHandItemInd = 0;
    IInGameUi* u = ui("initCellPanelOnStart");
    if (!u) return;
    for (int i = 0; i < cellCount; ++i) {
        u->setCellAmount(i, itemAmount[i]);
        // Nothing is selected after the reset above, so an occupied cell is drawn as
        // cellHoldsItem.
        u->setCellState(i, cellState[i] == 0 ? cellEmpty : cellHoldsItem);
    }
    for (int i = 0; i < cellCount; ++i)
        if (cellState[i] != 0) u->addItemSkinToPanel(cellState[i], i);
}

// Removes saved keys only; the cells in memory stay as they are until initStates runs.
void InventoryManager::deleteProgress(int spaceInd) {
    eng::Prefs& p = eng::Prefs::instance();
    const std::string& space = GameSettings::getSpaceNameByInd(spaceInd);
    if (space.empty()) return;
    for (int i = 0; i < cellCount; ++i) {
        for (const char* what : {CELLSTATE_KEY, ITEMAMOUNT_KEY}) {
            const std::string k = key(space, what, i);
            if (p.hasKey(k)) p.deleteKey(k);
        }
    }
}

// Copies of an item share a cell, so a cell already holding it counts as room: with all 12
// occupied and one holding id 5, the answer is true for 5 and false for an id not held.
bool InventoryManager::hasEmptyCell(int _itemInd) const {
    for (int i = 0; i < cellCount; ++i)
        if (cellState[i] == _itemInd || cellState[i] == 0) return true;
    eng::log::warn("Инвентарь полон");
    return false;
}

void InventoryManager::addItemToInventory(int _itemInd, float delayForTakeAnim) {
    IInGameUi* u = ui("addItemToInventory");
    if (const int p = findCell(_itemInd); p >= 0) {
        ++itemAmount[p];
        saveAmount(p);
        if (u) {
            u->setCellAmount(p, itemAmount[p]);
            u->showTakeItemAnim(_itemInd, delayForTakeAnim);
            // The hand slot shows the same count as the cell, so it has to follow when that item
            // is in hand.
            if (inHandItemInd == _itemInd) u->setInHandAmount(itemAmount[p]);
        }
        return;
    }
    const int q = findCell(0);
    // With no free cell nothing is stored or shown; a caller that must know asks hasEmptyCell
    // beforehand.
    if (q < 0) return;
    cellState[q] = _itemInd;
    saveCell(q);
    ++itemAmount[q];
    saveAmount(q);
    if (u) {
        u->setCellAmount(q, itemAmount[q]);
        u->setCellState(q, cellHoldsItem);
        u->showTakeItemAnim(_itemInd, delayForTakeAnim);
        u->addItemSkinToPanel(_itemInd, q);
    }
}

bool InventoryManager::isItemInInventory(int _itemInd) const {
    return findCell(_itemInd) >= 0;
}

void InventoryManager::removeItemFromInventory(int _itemInd) {
    const int p = findCell(_itemInd);
    if (p < 0) return;
    IInGameUi* u = ui("removeItemFromInventory");
    --itemAmount[p];
    saveAmount(p);
    // Remembered now because inHandItemInd is cleared further down.
    const bool inHand = inHandItemInd == _itemInd;
    if (u) {
        u->setCellAmount(p, itemAmount[p]);
        if (inHand) u->setInHandAmount(itemAmount[p]);
    }
    // Going from 3 to 2 stops here; going from 1 to 0 continues and frees the cell.
    if (itemAmount[p] > 0) return;
    cellState[p] = 0;
    saveCell(p);
    if (inHand) {
        cellSelectedInd = -1;
        inHandItemInd = 0;
        if (u) u->removeItemFromHand();
    }
    if (u) u->removeItemSkinFromPanel(_itemInd, p);
}

void InventoryManager::deselect(int cell) {
    inHandItemInd = 0;
    cellSelectedInd = -1;
    if (IInGameUi* u = ui("deselect cell")) {
        u->removeItemFromHand();
        u->setCellState(cell, cellHoldsItem);
    }
}

// Pressing the selected cell puts its item away, another occupied cell swaps the hand to that
// item, and an empty cell changes nothing.
void InventoryManager::itemPrecced(int _cellInd) {
    if (_cellInd < 0 || _cellInd >= cellCount) {
        eng::log::error("InventoryManager: no cell {}", _cellInd);
        return;
    }
    if (cellState[_cellInd] == 0) return;
    if (_cellInd == cellSelectedInd) {
        deselect(_cellInd);
        return;
    }
    // Must precede the two assignments below, since deselect clears both fields and would wipe the
    // new choice.
    if (cellSelectedInd >= 0) deselect(cellSelectedInd);
    cellSelectedInd = _cellInd;
    inHandItemInd = cellState[_cellInd];
    if (IInGameUi* u = ui("take item to hand")) {
        u->setInHandImage(inHandItemInd);
        u->setInHandAmount(itemAmount[_cellInd]);
        u->setCellState(_cellInd, cellSelected);
    }
    // Sent only when an item is taken, after fields and UI are updated, so listeners already see
    // the new item in hand.
    EventManager::TriggerEvent(MyEventsNames::ITEM_TAKEN_TO_HAND, true);
}

}  // namespace gh
