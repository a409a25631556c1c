#pragma once

#include <set>
#include <string>

namespace gh {

// Lets content give state indices and item ids by name ("doorState_new1", "key2"): the
// fields that hold them, looked up in the game space the scene runs in.
class ContentNames {
  public:
    static const std::set<std::string>& stateFields();
    static const std::set<std::string>& itemFields();
    static void install();
};

}  // namespace gh
