#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Where content and generated assets live. Every path that comes from content or from
// outside is a relative resource path and is checked before it reaches the file system.
class ContentPaths {
  public:
    static void set(std::filesystem::path contentDir, std::filesystem::path assetDir);
    static const std::filesystem::path& content();
    static const std::filesystem::path& assets();
    static std::filesystem::path scenes() { return content() / "scenes"; }

    // A relative path of plain segments: no root, no "." or "..", no backslash, no NUL.
    static bool isSafeRelative(std::string_view p);
    // A scene name: letters, digits, '_' and '-'.
    static bool isSafeName(std::string_view n);
    // Finds "<root>/<path><ext>" among content/resources and the asset folder.
    static std::optional<std::filesystem::path> locate(std::string_view resourcePath,
                                                       const std::vector<std::string>& extensions);
};

}  // namespace eng
