/*
 * Checks the analytics journal against real files in a temporary folder. Events become JSON lines
 * through AnalyticsManager::jsonLine, are appended and flushed, and are then read back as plain
 * text lines. Where the file is read back, the journal lives in an inner block, so it is destroyed
 * before the file is opened again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/AnalyticsJournal.h"
#include "game/services/AnalyticsManager.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> lines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(AnalyticsJournal, WritesOneObjectALineWithTimeNameAndParameters) {
    test::TempDir d;
    const auto file = d.path() / "analytics.jsonl";
    {
        gh::AnalyticsJournal j(file);
        ASSERT_TRUE(j.available());
        j.append(gh::AnalyticsManager::jsonLine(
            {"2026-01-01T00:00:00.000Z", "ANDROIDShow hint", "ind", 12}));
        j.append(gh::AnalyticsManager::jsonLine(
            {"2026-01-01T00:00:01.000Z", "ANDROIDFree_Bezlik", "", {}}));
        j.flush();
    }
    const auto l = lines(file);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(
        l[0],
        R"({"time":"2026-01-01T00:00:00.000Z","name":"ANDROIDShow hint","parameters":{"ind":12}})");
    EXPECT_EQ(nlohmann::json::parse(l[1])["parameters"].size(), 0u);
}

TEST(AnalyticsJournal, PastItsCapDropsTheOlderHalfAndKeepsWholeLines) {
    test::TempDir d;
    const auto file = d.path() / "analytics.jsonl";
    {
        gh::AnalyticsJournal j(file, 4000);
        // 400 events come to about 23,000 bytes, so the cap of 4000 is passed several times.
        // Flushing every 50 events spreads the writing out.
        for (int i = 0; i < 400; ++i) {
            j.append(gh::AnalyticsManager::jsonLine({"t", "ANDROIDDamage", "n", i}));
            if (i % 50 == 0) j.flush();
        }
        j.flush();
    }
    // Allows 100 bytes above the cap, more than one of these lines takes.
    EXPECT_LE(std::filesystem::file_size(file), 4100u);
    const auto l = lines(file);
    ASSERT_FALSE(l.empty());
    for (const auto& s : l) EXPECT_TRUE(nlohmann::json::accept(s)) << s;
    // The newest event is kept, the oldest is gone.
    EXPECT_EQ(nlohmann::json::parse(l.back())["parameters"]["n"], 399);
    EXPECT_NE(nlohmann::json::parse(l.front())["parameters"]["n"], 0);
}

TEST(AnalyticsJournal, AFileThatCannotBeWrittenIsSwallowed) {
    test::TempDir d;
    std::filesystem::create_directories(d.path() / "taken");
    gh::AnalyticsJournal j(d.path() / "taken");  // a folder, not a file
    EXPECT_FALSE(j.available());
    // Neither call may throw: an exception here would fail the test.
    j.append("{}");
    j.flush();
}

}  // namespace
