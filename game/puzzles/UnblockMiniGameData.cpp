/*
 * Reads unblock levels from text and keeps loaded lists for reuse. load() finds and reads the
 * content file, parse() splits it into levels line by line, and finishLevel() checks one grid and
 * turns it into block codes. An error in any level rejects the whole list, so callers get either a
 * complete list or null.
 */
#include "game/puzzles/UnblockMiniGameData.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"

namespace gh {

namespace {
struct Cell {
    int x, y;
};

// Turns the grid rows of one level into block codes; false with `error` set.
bool finishLevel(const std::vector<std::string>& rows, UnblockMiniGameDataItem& level,
                 std::string& error) {
    if (rows.empty()) return (error = "a level without a grid"), false;
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    for (const auto& r : rows)
        if (static_cast<int>(r.size()) != w)
            return (error = "grid rows of different widths"), false;
    level.gameWidth = w;
    level.gameHeight = h;
    level.levelData.assign(static_cast<std::size_t>(w * h), level.defaultInd);
    // The scan goes row by row, so a block's cells arrive top to bottom or left to right, and
    // cells[0] is its first cell.
    std::map<char, std::vector<Cell>> blocks;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (c != '.') blocks[c].push_back({x, y});
        }
    bool haveTarget = false;
    for (const auto& [letter, cells] : blocks) {
        const int n = static_cast<int>(cells.size());
        if (n < 2 || n > 4)
            return (error = fmt::format("block {} has {} cells (2 to 4)", letter, n)), false;
        // The first two cells decide the direction; the loop then requires the others to follow
        // without a gap or bend. This also rejects a letter used for two separate blocks.
        const bool vertical = cells[1].x == cells[0].x;
        for (int k = 0; k < n; ++k) {
            const Cell want =
                vertical ? Cell{cells[0].x, cells[0].y + k} : Cell{cells[0].x + k, cells[0].y};
            if (cells[static_cast<std::size_t>(k)].x != want.x ||
                cells[static_cast<std::size_t>(k)].y != want.y)
                return (error = fmt::format("block {} is not one straight line", letter)), false;
        }
        // Just the first cell gets a code. In a grid 6 wide, a vertical block at (2,1), (2,2),
        // (2,3) stores code 2 at index 1 * 6 + 2 = 8; its other cells keep defaultInd.
        level.levelData[static_cast<std::size_t>(cells[0].y * w + cells[0].x)] =
            UnblockMiniGameDataItem::codeOf(vertical, n);
        if (letter == 'X') {
            level.targetItemX = cells[0].x;
            level.targetItemY = cells[0].y;
            haveTarget = true;
        }
    }
    if (!haveTarget) return (error = "no target block X"), false;
    return true;
}
}  // namespace

std::shared_ptr<const UnblockMiniGameData> UnblockMiniGameData::parse(const std::string& text,
                                                                      std::string& error) {
    auto data = std::make_shared<UnblockMiniGameData>();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0, levelLine = 0;
    bool inLevel = false;
    UnblockMiniGameDataItem level;
    std::vector<std::string> rows;
    // Finishes the level being read, if there is one. An error found here names the line of the
    // "level" word, as the fault concerns the grid as a whole.
    auto close = [&]() {
        if (!inLevel) return true;
        std::string why;
        if (!finishLevel(rows, level, why)) {
            error = fmt::format("line {}: {}", levelLine, why);
            return false;
        }
        data->states.push_back(level);
        return true;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // The file is opened in binary mode, so Windows line ends arrive with their '\r', which
        // would otherwise count as a grid character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "level") {
            if (!close()) return nullptr;
            inLevel = true;
            levelLine = lineNo;
            // A fresh item restores the default exit (5, 2) for a level without an "exit" line.
            level = UnblockMiniGameDataItem();
            rows.clear();
        } else if (first == "exit") {
            if (!inLevel || !(words >> level.finishX >> level.finishY)) {
                error = fmt::format("line {}: exit X Y inside a level", lineNo);
                return nullptr;
            }
        } else if (inLevel &&
                   line.find_first_not_of(".ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos) {
            // Rows are just collected here; widths and blocks are checked once the level is
            // closed.
            rows.push_back(line);
        } else {
            error = fmt::format("line {}: not a level line: \"{}\"", lineNo, line);
            return nullptr;
        }
    }
    // The last level has no following "level" line to close it.
    if (!close()) return nullptr;
    if (data->states.empty()) {
        error = "no levels";
        return nullptr;
    }
    return data;
}

std::shared_ptr<const UnblockMiniGameData> UnblockMiniGameData::load(const std::string& path) {
    // Keyed by the path as given and kept for the life of the program. Just successful loads are
    // stored, so a failed path is tried and logged again on the next call.
    static std::map<std::string, std::shared_ptr<const UnblockMiniGameData>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!eng::ContentPaths::isSafeRelative(path)) {
        eng::log::error("unblock levels \"{}\": not a content path", path);
        return nullptr;
    }
    const auto file = eng::ContentPaths::content() / (path + ".txt");
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        eng::log::error("unblock levels \"{}\": cannot read {}", path, file.string());
        return nullptr;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::string error;
    auto data = parse(ss.str(), error);
    if (!data) {
        eng::log::error("unblock levels {}: {}", file.string(), error);
        return nullptr;
    }
    cache[path] = data;
    return data;
}

}  // namespace gh
