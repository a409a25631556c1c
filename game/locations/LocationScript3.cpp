/*
 * Writes the name of a pressed object to the log and nothing more.
 */
#include "game/locations/LocationScript3.h"

#include "engine/core/Log.h"

namespace gh {

void LocationScript3::objectPressed(const std::string& pressedObjName) {
    eng::log::info(pressedObjName);
}

}  // namespace gh
