#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The one list of object tags: the engine's own ("Untagged", "MainCamera") and those named in
// the content folder's tags.json. A scene or template with a tag not listed there does not
// load, so a misspelt tag is an error instead of a trigger that silently never fires.
class Tags {
  public:
    static constexpr const char* kFile = "tags.json";
    static bool isKnown(std::string_view tag);
    static std::vector<std::string> all();  // sorted
};

}  // namespace eng
