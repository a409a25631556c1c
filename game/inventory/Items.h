#pragma once

#include <array>
#include <vector>

#include "game/inventory/InventoryItem.h"

namespace gh {

// The item ids of both game spaces; 0 means no item.
class Items {
  public:
    enum class gameItemsSpace0 : int {
        key1 = 1,
        key2,
        key3,
        key4,
        key5,
        key6,
        key7,
        keyCherep,
        heart1,
        heart2,
        heart3,
        heart4,
        heart5,
        heart6,
        heart7,
        kristalKrasn,
        kristalSin,
        kristelJelt,
        kristalZel,
        korobka,
        kirka,
        detalGolovolomki,
        shesterenka1,
        shesterenka2,
        shesterenka3,
        monets,
        magnit,
        batareika,
        detalGolovolomki2,
        meshokRicar,
        keyProhodZone1,
        keyProhod2Zone1,
        keyZone0Door3,
        keyDoor16,
        keyDoor27,
        kirka2,
    };
    // Space 1's one table: the ids here, the catalogue below, the world objects of Scene3 and
    // the item pictures all follow it (1 and 2 peat, 3 the glowing rune stone, 4 a wrench).
    enum class gameItemsSpace1 : int {
        testItemTorv1 = 1,
        testItemTorv2 = 2,
        seriuygeirugywrei = 3,
        gaechniyKluch = 4
    };

    // The catalogue by game space, built once.
    static const std::array<std::vector<InventoryItem>, 2>& items();
};

}  // namespace gh
