#pragma once

#include <string>
#include <vector>

namespace gh {

// A test save of the house (content/house/saves/NAME.txt): lines "pref KEY VALUE int|float"
// that the console also runs, '#' comments, and a closing "scene ..." line, which is left to
// the caller. Sets every key in the preference store; returns false with `error` naming the
// first line it cannot read (the keys before it stay set).
bool applyHouseSave(const std::string& file, std::vector<std::string>& keys, std::string& error);

}  // namespace gh
