/*
 * Scans the engine and game sources for tags written as literals in tag lookups and comparisons,
 * and expects each one to be known to the tag registry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/content/ContentPaths.h"
#include "engine/content/Tags.h"

namespace fs = std::filesystem;

// A tag the code tests but no content can carry would make its trigger silently dead.
TEST(Tags, EveryTagTheCodeTestsIsInTheRegistry) {
    eng::ContentPaths::set(GH_CONTENT_DIR, GH_ASSET_DIR);
    const fs::path root = fs::path(GH_CONTENT_DIR).parent_path();
    // The first group catches the argument of a call, the second a comparison such as tag == "X".
    // Since \s also matches line breaks, a call split over two lines is found.
    const std::regex use(
        R"re((?:compareTag|findWithTag|findGameObjectsWithTag)\(\s*"([^"]*)"|\btag\s*[!=]=\s*"([^"]*)")re");
    std::size_t seen = 0;
    for (const char* folder : {"engine", "game"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(e.path());
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            for (std::sregex_iterator m(text.begin(), text.end(), use), end; m != end; ++m) {
                const std::string tag = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
                ++seen;
                EXPECT_TRUE(eng::Tags::isKnown(tag))
                    << e.path().string() << " tests the tag \"" << tag << "\", not in tags.json";
            }
        }
    }
    EXPECT_GT(seen, 3u) << "the scan found the code's tag tests";
    // A made-up tag must be refused, or the loop above would prove nothing.
    EXPECT_FALSE(eng::Tags::isKnown("heroo"));
}
