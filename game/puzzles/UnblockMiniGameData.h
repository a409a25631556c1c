#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gh {

// One unblock level: a grid of block codes, each non-zero code at a block's first (left or
// top) cell. Codes 1..3 vertical of length 2..4, 4..6 horizontal of length 2..4.
class UnblockMiniGameDataItem {
  public:
    int targetItemX = 0;
    int targetItemY = 0;
    int finishX = 5;
    int finishY = 2;
    int gameWidth = 0;
    int gameHeight = 0;
    std::vector<int> levelData;
    int defaultInd = 0;

    UnblockMiniGameDataItem() = default;
    UnblockMiniGameDataItem(int width, int height)
        : gameWidth(width),
          gameHeight(height),
          levelData(static_cast<std::size_t>(width * height), defaultInd) {}

    static bool isVertical(int code) { return code >= 1 && code <= 3; }
    static int lengthOf(int code) { return code <= 3 ? code + 1 : code - 2; }
    static int codeOf(bool vertical, int length) { return vertical ? length - 1 : length + 2; }
};

// The level list. In content it is a text file ("unblock/levels.txt"): each level is a
// "level" line, an optional "exit X Y" line and its grid, one row a line, '.' for a free cell,
// one letter per block and 'X' for the target block.
class UnblockMiniGameData {
  public:
    std::vector<UnblockMiniGameDataItem> states;
    int changeMeToSave = 0;

    // Empty with `error` set (line number and reason) when the text is not a level list.
    static std::shared_ptr<const UnblockMiniGameData> parse(const std::string& text,
                                                            std::string& error);
    // The list at a content path (without ".txt"), read once; null after one error line.
    static std::shared_ptr<const UnblockMiniGameData> load(const std::string& path);
};

}  // namespace gh
