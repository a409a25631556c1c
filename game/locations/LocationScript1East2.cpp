// Zone 1's magic slots (mouse form, mask, mantle), the crystal slots of K26 and zone 1, and
// the causes that wake the magic slots: each ball lies asleep until its guardian is dealt with.

#include "engine/core/Log.h"
#include "game/core/GameStates.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/LocationScript1.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {

using S = GameStates::gameStatesSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}

constexpr int hintMask = 5;
constexpr int hintMantle = 9;
constexpr int hintMouse = 100;
constexpr int hintRedCrystalZone1 = 111;
constexpr int redCrystalValue = 2;

InGameUiManager* ui(const char* what) {
    InGameUiManager* u = InGameUiManager::Instance.get();
    if (!u) eng::log::error("LocationScript1: no in-game UI to give the {} to", what);
    return u;
}

}  // namespace

void LocationScript1::pressedMagiyaMouseSlot() {
    if (getState(idx(S::slotMagiyaMouse_zone1)) != 2) return;
    setState(idx(S::slotMagiyaMouse_zone1), 3, true, true);
    if (InGameUiManager* u = ui("mouse form")) u->addMouseMagicInventory();
    hint(hintMouse);
    step(idx(S::devka5), 2, 3);
    step(idx(S::devka8), 1, 2);
}

void LocationScript1::pressedMagiyaMaskaSlot() {
    if (getState(idx(S::slotMagiyaMaska)) != 2) return;
    setState(idx(S::slotMagiyaMaska), 3, true, true);
    if (InGameUiManager* u = ui("mask")) u->addMaskaToInventory();
    hint(hintMask);
}

void LocationScript1::pressedMagiyaMantiyaSlot() {
    if (getState(idx(S::slotMagiyaMantiya)) != 2) return;
    setState(idx(S::slotMagiyaMantiya), 3, true, true);
    if (InGameUiManager* u = ui("mantle")) u->addMantiyaToInventory();
    hint(hintMantle);
}

void LocationScript1::kristalK261Pressed() {
    crystalSlotPress(idx(S::kristalSlot_K26_1));
}

void LocationScript1::kristalK262Pressed() {
    crystalSlotPress(idx(S::kristalSlot_K26_2));
}

void LocationScript1::pressedKristalSlotZone1() {
    const int slot = idx(S::kristtalSlot_Zone1);
    if (crystalSlotPress(slot) == SlotPress::placed && getState(slot) == redCrystalValue)
        hint(hintRedCrystalZone1);
}

// The magic slots wake from asleep (1) only, so a save that already took a ball keeps it taken.
void LocationScript1::reactEast2(int index, int value) {
    switch (static_cast<S>(index)) {
        case S::zone1Door5:
            // The atronah's room is entered only through this door: opening it is the entering.
            if (value == 2 || value == 4) step(idx(S::slotMagiyaMouse_zone1), 1, 2);
            break;
        case S::mouseZone1:
            if (value == 3) step(idx(S::slotMagiyaMaska), 1, 2);
            break;
        case S::ricar1State:
            if (value == 2) step(idx(S::slotMagiyaMantiya), 1, 2);
            break;
        default:
            break;
    }
}

}  // namespace gh
