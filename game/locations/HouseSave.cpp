/*
 * Reads a save text line by line and writes its values to the preference store as it goes, so
 * nothing is undone when a later line fails.
 */
#include "game/locations/HouseSave.h"

#include <fstream>
#include <sstream>

#include "engine/prefs/Prefs.h"

namespace gh {

bool applyHouseSave(const std::string& file, std::vector<std::string>& keys, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot read";
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#' || line.rfind("scene ", 0) == 0) continue;
        std::istringstream ws(line);
        std::string cmd, key, value, type;
        // Missing words leave type empty, so a short line ends in the format error below.
        ws >> cmd >> key >> value >> type;
        try {
            if (cmd == "pref" && type == "int") {
                eng::Prefs::instance().setInt(key, std::stoi(value));
            } else if (cmd == "pref" && type == "float") {
                eng::Prefs::instance().setFloat(key, std::stof(value));
            } else {
                error = file + ":" + std::to_string(n) + ": not \"pref KEY VALUE int|float\"";
                return false;
            }
        } catch (const std::exception&) {
            // stoi and stof throw for text without a leading number and for values out of range.
            error = file + ":" + std::to_string(n) + ": \"" + value + "\" is not a number";
            return false;
        }
        // Added only once the value is stored, after whatever the caller's list already held.
        keys.push_back(key);
    }
    return true;
}

}  // namespace gh
