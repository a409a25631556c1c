#pragma once

#include <map>
#include <string>

#include "LevelSource.h"

namespace levelgen {

// Turns a checked source into files: the scene ("scenes/Scene2.json") and one template per room
// ("resources/House/Rooms/NAME.json"), keyed by their path under content/. Same source, same
// bytes.
std::map<std::string, std::string> writeLevel(const Source& s, const std::string& sceneName);

}  // namespace levelgen
