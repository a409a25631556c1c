#pragma once

#include <string>

namespace gh {

// One entry of the item catalogue.
struct InventoryItem {
    int ind = 0;
    std::string name;
};

}  // namespace gh
