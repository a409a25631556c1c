// levelgen: builds the house scene and its room templates from content/house/house.txt.
//   levelgen CONTENT_DIR OUT_DIR      writes the files under OUT_DIR (same layout as content/)
//   levelgen CONTENT_DIR --check      compares with what content/ holds; lists every drift
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "LevelSource.h"
#include "LevelWriter.h"
#include "game/core/GameStates.h"
#include "game/inventory/Items.h"

namespace fs = std::filesystem;

namespace {

bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool loadCatalogue(const fs::path& content, levelgen::Catalogue& cat) {
    std::string text;
    const fs::path states = content / "resources/GameStates/space0scene2.json";
    if (!readFile(states, text)) {
        std::cerr << states.string() << ": cannot read the state catalogue\n";
        return false;
    }
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array()) {
        std::cerr << states.string() << ": not a state catalogue\n";
        return false;
    }
    for (const auto& st : j["states"]) {
        cat.stateNames.push_back(st.value("stateName", ""));
        cat.stateValueCounts.push_back(
            st.contains("stateValue") ? static_cast<int>(st["stateValue"].size()) : 0);
    }
    for (const auto& item : gh::Items::items()[0]) {
        std::string n = item.name;
        while (!n.empty() && n.back() == ' ') n.pop_back();
        cat.itemNames.push_back(n);
    }
    const fs::path tags = content / "tags.json";
    if (!readFile(tags, text)) {
        std::cerr << tags.string() << ": cannot read the tag registry\n";
        return false;
    }
    const auto t = nlohmann::json::parse(text, nullptr, false);
    if (t.is_object() && t.contains("tags") && t["tags"].is_array())
        for (const auto& e : t["tags"]) cat.tags.push_back(e.get<std::string>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: levelgen CONTENT_DIR OUT_DIR | levelgen CONTENT_DIR --check\n";
        return 2;
    }
    const fs::path content = argv[1];
    const std::string out = argv[2];
    levelgen::Catalogue cat;
    if (!loadCatalogue(content, cat)) return 1;
    const fs::path sourcePath = content / "house/house.txt";
    std::string text;
    if (!readFile(sourcePath, text)) {
        std::cerr << sourcePath.string() << ": cannot read the house source\n";
        return 1;
    }
    std::vector<std::string> errors;
    levelgen::Source src = levelgen::parseSource(text, "content/house/house.txt", cat, errors);
    if (errors.empty()) levelgen::checkSource(src, errors);
    for (const auto& e : errors) std::cerr << e << "\n";
    if (!errors.empty()) return 1;
    const auto files = levelgen::writeLevel(src, "Scene2");
    if (out == "--check") {
        int drift = 0;
        for (const auto& [rel, body] : files) {
            std::string have;
            if (!readFile(content / rel, have) || have != body) {
                std::cerr << "content/" << rel << ": differs from what content/house/house.txt makes\n";
                ++drift;
            }
        }
        // A room taken out of the source leaves no stale template behind.
        const fs::path rooms = content / "resources/House/Rooms";
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(rooms, ec)) {
            const std::string rel = "resources/House/Rooms/" + e.path().filename().string();
            if (!files.count(rel)) {
                std::cerr << "content/" << rel << ": no room of the source makes it\n";
                ++drift;
            }
        }
        if (drift) std::cerr << "regenerate with: make house\n";
        return drift ? 1 : 0;
    }
    for (const auto& [rel, body] : files) {
        const fs::path p = fs::path(out) / rel;
        fs::create_directories(p.parent_path());
        std::string have;
        if (readFile(p, have) && have == body) continue;  // keep the time stamp: no rebuild
        std::ofstream o(p, std::ios::binary | std::ios::trunc);
        o << body;
        if (!o) {
            std::cerr << p.string() << ": cannot write\n";
            return 1;
        }
    }
    if (out == content.string()) {
        const fs::path rooms = content / "resources/House/Rooms";
        std::error_code ec;
        std::vector<fs::path> stale;
        for (const auto& e : fs::directory_iterator(rooms, ec))
            if (!files.count("resources/House/Rooms/" + e.path().filename().string()))
                stale.push_back(e.path());
        for (const auto& p : stale) fs::remove(p, ec);
    }
    std::cout << "levelgen: " << files.size() << " files from " << src.rooms.size() << " rooms\n";
    return 0;
}
