/*
 * Keeps the two root folders that resource lookup searches and vets the relative paths and names
 * used to reach them. The roots start out empty and are replaced together by set, so a lookup
 * depends on set having run before it. The path check works on the text alone; locate runs it
 * first and only then touches the disk.
 */
#include "engine/content/ContentPaths.h"

#include <cctype>

namespace eng {

namespace {
std::filesystem::path& contentDir() {
    static std::filesystem::path p;
    return p;
}
std::filesystem::path& assetDir() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

void ContentPaths::set(std::filesystem::path c, std::filesystem::path a) {
    contentDir() = std::move(c);
    assetDir() = std::move(a);
}

const std::filesystem::path& ContentPaths::content() {
    return contentDir();
}
const std::filesystem::path& ContentPaths::assets() {
    return assetDir();
}

bool ContentPaths::isSafeRelative(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.back() == '/') return false;
    if (p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos)
        return false;
    // Walks the path segment by segment. "a/../b" gives "a", then "..", and is refused; "a//b"
    // fails on its empty middle segment.
    std::size_t start = 0;
    while (start <= p.size()) {
        const auto end = p.find('/', start);
        const auto seg =
            p.substr(start, end == std::string_view::npos ? p.size() - start : end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

bool ContentPaths::isSafeName(std::string_view n) {
    if (n.empty() || n.size() > 64) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

std::optional<std::filesystem::path> ContentPaths::locate(
    std::string_view resourcePath, const std::vector<std::string>& extensions) {
    if (!isSafeRelative(resourcePath)) return std::nullopt;
    // Order decides: a file under content/resources hides one of the same path in the asset
    // folder, whichever extension matches.
    const std::filesystem::path roots[] = {content() / "resources", assets()};
    for (const auto& root : roots) {
        if (root.empty()) continue;
        for (const auto& ext : extensions) {
            std::filesystem::path f = root / (std::string(resourcePath) + ext);
            // With an error code, an unreadable candidate counts as absent instead of throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(f, ec)) return f;
        }
    }
    return std::nullopt;
}

}  // namespace eng
