// The crystal slots: one press places the crystal in the hand, takes the held one back, or swaps
// the two; and the slots of room 16 whose crystals open the passage behind the picture.

#include "engine/core/Log.h"
#include "game/core/GameStates.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/LocationScript1.h"

namespace gh {

namespace {

using S = GameStates::gameStatesSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}

// A slot's value for a crystal item (1 empty, 2 red, 3 blue, 4 green, 5 yellow), 0 for any
// other item; and the item a value stands for.
int slotValueOf(int item) {
    switch (item) {
        case 16:
            return 2;
        case 17:
            return 3;
        case 19:
            return 4;
        case 18:
            return 5;
        default:
            return 0;
    }
}
int crystalOf(int slotValue) {
    switch (slotValue) {
        case 2:
            return 16;
        case 3:
            return 17;
        case 4:
            return 19;
        case 5:
            return 18;
        default:
            return 0;
    }
}

}  // namespace

LocationScript1::SlotPress LocationScript1::crystalSlotPress(int slot) {
    InventoryManager* inv = InventoryManager::Instance.get();
    if (!inv) {
        eng::log::error("LocationScript1: no inventory, crystal slot {} does nothing", slot);
        return SlotPress::nothing;
    }
    const int hand = inv->InHandItemInd();
    const int handValue = slotValueOf(hand);
    const int held = getState(slot);
    if (held == 1) {
        if (handValue == 0) return SlotPress::nothing;
        inv->removeItemFromInventory(hand);
        setState(slot, handValue, true, true);
        sound(82);
        return SlotPress::placed;
    }
    const int back = crystalOf(held);
    if (back == 0 || !inv->hasEmptyCell(back)) return SlotPress::nothing;
    inv->addItemToInventory(back, 0.1f);
    sound(81);
    if (handValue != 0 && hand != back) {
        inv->removeItemFromInventory(hand);
        setState(slot, handValue, true, true);
        sound(82);
        return SlotPress::swapped;
    }
    setState(slot, 1, true, true);
    return SlotPress::taken;
}

// Blue in the first slot and red in the second open the passage; anything else shuts it.
void LocationScript1::kartinaPassageTest() {
    if (getState(idx(S::kristalSlot_K16_1)) == 3 && getState(idx(S::kristalSlot_K16_2)) == 2) {
        setState(idx(S::prohodKartina_K16), 2, true, true);
        sound(114);
    } else {
        setState(idx(S::prohodKartina_K16), 1, true, true);
    }
}

void LocationScript1::kristalK161Pressed() {
    crystalSlotPress(idx(S::kristalSlot_K16_1));
    kartinaPassageTest();
}

void LocationScript1::kristalK162Pressed() {
    crystalSlotPress(idx(S::kristalSlot_K16_2));
    kartinaPassageTest();
}

}  // namespace gh
