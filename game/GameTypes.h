#pragma once

namespace gh {

// Registers every game component, data type and resource loader with the content layer.
void registerGameTypes();
void registerCoreTypes();

}  // namespace gh
