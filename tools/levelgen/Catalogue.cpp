/*
 * Fills a Catalogue with the names a level source may refer to: states with their value counts
 * from a JSON file, items from the game's own table and tags from a second JSON file. The lists
 * are appended to in file or table order, and the Catalogue's lookups turn a position in the state
 * and item lists into an index or id, so that order must be kept.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LevelSource.h"
#include "game/inventory/Items.h"

namespace fs = std::filesystem;

namespace levelgen {

namespace {
bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

bool loadCatalogue(const std::string& contentDir, Catalogue& cat, std::string& error) {
    const fs::path content = contentDir;
    cat.contentDir = contentDir;
    std::string text;
    const fs::path states = content / "resources/GameStates/space0scene2.json";
    if (!readFile(states, text)) {
        error = states.string() + ": cannot read the state catalogue";
        return false;
    }
    // With exceptions off, malformed text gives a discarded value, which is_object refuses like a
    // wrong shape.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array()) {
        error = states.string() + ": not a state catalogue";
        return false;
    }
    for (const auto& st : j["states"]) {
        // The two vectors grow together, so one index serves both.
        cat.stateNames.push_back(st.value("stateName", ""));
        cat.stateValueCounts.push_back(
            st.contains("stateValue") ? static_cast<int>(st["stateValue"].size()) : 0);
    }
    for (const auto& item : gh::Items::items()[0]) {
        // Trailing spaces go because itemId compares whole names.
        std::string n = item.name;
        while (!n.empty() && n.back() == ' ') n.pop_back();
        cat.itemNames.push_back(n);
    }
    const fs::path tags = content / "tags.json";
    if (!readFile(tags, text)) {
        error = tags.string() + ": cannot read the tag registry";
        return false;
    }
    const auto t = nlohmann::json::parse(text, nullptr, false);
    // Tag names are the keys; the values say what each is for.
    if (t.is_object() && t.contains("tags") && t["tags"].is_object())
        for (const auto& [name, what] : t["tags"].items()) cat.tags.push_back(name);
    return true;
}

}  // namespace levelgen
