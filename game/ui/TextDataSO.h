#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace gh {

// A text table: row r holds the same text in each of the seven languages. Built from one
// plain-text file per language where line k is row k; row 0 is empty and never shown.
class TextDataSO {
  public:
    static constexpr int langCount = 7;
    // A file is split into at most this many pieces; the last keeps the rest of the file.
    static constexpr int maxPieces = 200;

    struct TextItem {
        std::vector<std::string> textItems;  // one per language
    };
    std::vector<TextItem> textItems;

    // File names of the languages, in the order of GameSettings::languages.
    static const std::array<const char*, langCount>& langFileNames();

    // Builds the rows from the seven files' texts, in language order.
    static TextDataSO fromTexts(const std::array<std::string, langCount>& texts);
    // content/<folder>/<lang>.txt for every language; null after setting `error`.
    static std::shared_ptr<const TextDataSO> load(const std::string& folder, std::string& error);
    // The interface's own table (content/texts), loaded once.
    static std::shared_ptr<const TextDataSO> ui();

    int textCount() const { return static_cast<int>(textItems.size()); }
    // Row `row` in language `lang`; empty for row 0 and for rows or languages out of range.
    std::string text(int row, int lang) const;
};

}  // namespace gh
