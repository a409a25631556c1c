/*
 * Registers InventoryManager with the type registry under its own name, with itemPrecced as a
 * named operation.
 */
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/inventory/InventoryManager.h"

namespace gh {

void registerInventoryTypes() {
    eng::TypeRegistry::instance()
        .component<InventoryManager>("InventoryManager")
        .op("itemPrecced", &InventoryManager::itemPrecced);
}

}  // namespace gh
