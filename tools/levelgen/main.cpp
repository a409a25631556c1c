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

namespace fs = std::filesystem;

namespace {

// Reads in binary so that the bytes can be compared exactly with what writeLevel makes. When the
// file can't be opened it returns false and leaves out as it was.
bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

// Exits with 0 on success, 1 when the input has errors, a write fails or the check finds drift,
// and 2 on wrong usage. The catalogue is loaded first because parseSource needs it to read the
// house source.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: levelgen CONTENT_DIR OUT_DIR | levelgen CONTENT_DIR --check\n";
        return 2;
    }
    const fs::path content = argv[1];
    const std::string out = argv[2];
    levelgen::Catalogue cat;
    std::string catError;
    if (!levelgen::loadCatalogue(content.string(), cat, catError)) {
        std::cerr << catError << "\n";
        return 1;
    }
    const fs::path sourcePath = content / "house/house.txt";
    std::string text;
    if (!readFile(sourcePath, text)) {
        std::cerr << sourcePath.string() << ": cannot read the house source\n";
        return 1;
    }
    std::vector<std::string> errors;
    levelgen::Source src = levelgen::parseSource(text, "content/house/house.txt", cat, errors);
    // The check runs only on a source that parsed without errors. Whatever either step reports is
    // printed in full before the exit, and nothing is written from a faulty source.
    if (errors.empty()) levelgen::checkSource(src, errors);
    for (const auto& e : errors) std::cerr << e << "\n";
    if (!errors.empty()) return 1;
    const auto files = levelgen::writeLevel(src, "Scene2");
    if (out == "--check") {
        int drift = 0;
        for (const auto& [rel, body] : files) {
            std::string have;
            // A file that is missing or can't be read counts as drift, just like one with other
            // bytes. The loop goes on after a hit so that one run lists them all.
            if (!readFile(content / rel, have) || have != body) {
                std::cerr << "content/" << rel
                          << ": differs from what content/house/house.txt makes\n";
                ++drift;
            }
        }
        // A room taken out of the source leaves no stale template behind.
        const fs::path rooms = content / "resources/House/Rooms";
        // With the error code, a rooms folder that doesn't exist gives an empty loop instead of an
        // exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(rooms, ec)) {
            // Rebuilt with the same prefix and forward slashes as the keys of files, since the
            // lookup is by exact text.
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
    // Stale templates are removed only when the output is the content folder itself, given in the
    // same spelling. Any other output folder keeps the extra files it holds.
    if (out == content.string()) {
        const fs::path rooms = content / "resources/House/Rooms";
        std::error_code ec;
        // Paths are collected first and removed afterwards, because the standard leaves open
        // whether a directory iterator notices changes made while it runs.
        std::vector<fs::path> stale;
        for (const auto& e : fs::directory_iterator(rooms, ec))
            if (!files.count("resources/House/Rooms/" + e.path().filename().string()))
                stale.push_back(e.path());
        for (const auto& p : stale) fs::remove(p, ec);
    }
    std::cout << "levelgen: " << files.size() << " files from " << src.rooms.size() << " rooms\n";
    return 0;
}
