/*
 * Supplies the item catalogue as two lists of ids and names. The table is built on the first call
 * and kept for the rest of the program, so the returned reference stays valid and later calls cost
 * nothing extra.
 */
#include "game/inventory/Items.h"

namespace gh {

const std::array<std::vector<InventoryItem>, 2>& Items::items() {
    static const std::array<std::vector<InventoryItem>, 2> table = [] {
        std::array<std::vector<InventoryItem>, 2> t;
        // Position decides the id: "key1" is 1, "keyCherep" 8, "heart1" 9 and "kirka2" 36.
        // Inventory cells are saved by id, so inserting or reordering names would turn saved items
        // into others; new names belong at the end.
        static const char* const space0[] = {"key1",
                                             "key2",
                                             "key3",
                                             "key4",
                                             "key5",
                                             "key6",
                                             "key7",
                                             "keyCherep",
                                             "heart1",
                                             "heart2",
                                             "heart3",
                                             "heart4",
                                             "heart5",
                                             "heart6",
                                             "heart7",
                                             "kristalKrasn",
                                             "kristalSin",
                                             "kristelJelt",
                                             "kristalZel",
                                             "korobka",
                                             "kirka",
                                             "detalGolovolomki",
                                             "shesterenka1",
                                             "shesterenka2",
                                             "shesterenka3",
                                             "monets",
                                             "magnit",
                                             "batareika",
                                             "detalGolovolomki2",
                                             "meshokRicar",
                                             "keyProhodZone1",
                                             "keyProhod2Zone1",
                                             "keyZone0Door3",
                                             "keyDoor16",
                                             "keyDoor27",
                                             "kirka2"};
        // Ids start at 1 because InventoryManager uses 0 for an empty cell; the entry with id 1
        // therefore sits at index 0.
        int id = 1;
        // Each name gets a trailing space, so a comparison has to use "key1 " and not "key1".
        for (const char* n : space0) t[0].push_back({id++, std::string(n) + " "});
        // Ids restart at 1 here and names carry no trailing space. Id 2 is "key2 " in the first
        // list but "testItemTorv2" in this one, so an id means something only together with its
        // list.
        t[1] = {{1, "testItemTorv1"},
                {2, "testItemTorv2"},
                {3, "seriuygeirugywrei"},
                {4, "gaechniyKluch"}};
        return t;
    }();
    return table;
}

}  // namespace gh
