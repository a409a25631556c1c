/*
 * Turns seven one-language text files into rows that hold a text in each language, and answers
 * lookups by row and language. load() checks the folder, reads the files whole in langFileNames()
 * order and passes them to fromTexts(), which splits them with pieces() and lines them up by line
 * number. ui() keeps one table in function statics and hands out shared read-only pointers, so a
 * table already handed out stays valid when ui() swaps in another.
 */
#include "game/ui/TextDataSO.h"

#include <fstream>
#include <sstream>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"

namespace gh {

namespace {
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // Stops one short of maxPieces to leave room for the remainder pushed below. The text "a\nb\n"
    // gives three pieces: "a", "b" and an empty one.
    while (static_cast<int>(out.size()) < TextDataSO::maxPieces - 1) {
        const std::size_t nl = text.find('\n', from);
        if (nl == std::string::npos) break;
        out.push_back(text.substr(from, nl - from));
        from = nl + 1;
    }
    out.push_back(text.substr(from));
    // Files written on another system may end their lines with "\r\n".
    for (auto& p : out)
        if (!p.empty() && p.back() == '\r') p.pop_back();
    return out;
}
}  // namespace

const std::array<const char*, TextDataSO::langCount>& TextDataSO::langFileNames() {
    static const std::array<const char*, langCount> names{"rus",  "eng", "ger", "esp",
                                                          "ital", "fra", "por"};
    return names;
}

TextDataSO TextDataSO::fromTexts(const std::array<std::string, langCount>& texts) {
    std::array<std::vector<std::string>, langCount> split;
    for (int j = 0; j < langCount; ++j) split[j] = pieces(texts[j]);
    TextDataSO t;
    // The first language sets the number of rows, plus one for row 0. If it has 3 lines, the lines
    // of another file after its third are dropped, and a file with 2 lines leaves its text in row
    // 3 empty.
    const std::size_t rows = split[0].size() + 1;
    t.textItems.resize(rows);
    for (std::size_t i = 1; i < rows; ++i) {
        auto& row = t.textItems[i].textItems;
        row.resize(langCount);
        for (int j = 0; j < langCount; ++j)
            if (i - 1 < split[j].size()) row[j] = split[j][i - 1];
    }
    return t;
}

std::shared_ptr<const TextDataSO> TextDataSO::load(const std::string& folder, std::string& error) {
    if (!eng::ContentPaths::isSafeRelative(folder)) {
        error = "\"" + folder + "\" is not a content folder";
        return nullptr;
    }
    std::array<std::string, langCount> texts;
    for (int j = 0; j < langCount; ++j) {
        const auto file =
            eng::ContentPaths::content() / folder / (std::string(langFileNames()[j]) + ".txt");
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "no text file " + file.string();
            return nullptr;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        texts[j] = ss.str();
    }
    return std::make_shared<const TextDataSO>(fromTexts(texts));
}

std::shared_ptr<const TextDataSO> TextDataSO::ui() {
    static std::shared_ptr<const TextDataSO> table;
    static std::filesystem::path loadedFrom;
    // Tests point the content folder elsewhere; a table follows it.
    if (!table || loadedFrom != eng::ContentPaths::content()) {
        std::string error;
        table = load("texts", error);
        // Recorded after a failure too: the error is logged once and the empty table is served
        // until the content folder changes.
        loadedFrom = eng::ContentPaths::content();
        if (!table) {
            eng::log::error("interface texts: {}", error);
            table = std::make_shared<const TextDataSO>();
        }
    }
    return table;
}

std::string TextDataSO::text(int row, int lang) const {
    // Both indexes are checked while still signed, so a negative one cannot wrap to a huge value
    // in the casts below.
    if (row <= 0 || row >= textCount() || lang < 0 || lang >= langCount) return {};
    const auto& r = textItems[static_cast<std::size_t>(row)].textItems;
    return static_cast<std::size_t>(lang) < r.size() ? r[static_cast<std::size_t>(lang)]
                                                     : std::string();
}

}  // namespace gh
