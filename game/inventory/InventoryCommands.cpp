/*
 * Adds a console command that changes the inventory through InventoryManager and then prints each
 * cell's item id and amount, followed by the item in hand. Without arguments it only prints.
 */
#include "engine/app/Console.h"
#include "game/GameCommands.h"
#include "game/inventory/InventoryManager.h"

namespace gh {

namespace {
using eng::Console;

bool inventory(const Console::Args& a, Console::Io& io) {
    InventoryManager* inv = InventoryManager::Instance.get();
    if (!inv) return io.error("no inventory manager in this scene");
    if (a.size() == 2) {
        int n;
        if (!Console::parseInt(a[1], n)) return io.error("\"" + a[1] + "\" is not an integer");
        if (a[0] == "add") {
            // Id 0 marks an empty cell, so it cannot be added as an item.
            if (n <= 0) return io.error("an item id is 1 or more");
            // Asked first because addItemToInventory returns without a word when there is no room.
            if (!inv->hasEmptyCell(n)) return io.error("the inventory is full");
            inv->addItemToInventory(n, 0);
        } else if (a[0] == "press") {
            if (n < 0 || n >= InventoryManager::cellCount) return io.error("no cell " + a[1]);
            inv->itemPrecced(n);
        } else {
            return false;
        }
    } else if (!a.empty()) {
        return false;
    }
    for (int i = 0; i < InventoryManager::cellCount; ++i)
        io.print("cell " + std::to_string(i) + " " + std::to_string(inv->cellState[i]) + " " +
                 std::to_string(inv->itemAmount[i]));
    io.print("hand " + std::to_string(inv->InHandItemInd()));
    return true;
}
}  // namespace

void registerInventoryCommands() {
    Console::instance().add("inventory", "inventory [add ID | press CELL]", inventory);
}

}  // namespace gh
