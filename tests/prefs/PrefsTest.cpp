#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "support/TempDir.h"

using eng::Prefs;

TEST(Prefs, ValuesAreVisibleAtOnceAndTyped) {
    Prefs p;
    p.openMemory();
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_EQ(p.getInt("a", 5), 5);
    p.setInt("a", 3);
    p.setFloat("f", 0.25f);
    p.setString("s", "привет");
    EXPECT_EQ(p.getInt("a"), 3);
    EXPECT_FLOAT_EQ(p.getFloat("f"), 0.25f);
    EXPECT_EQ(p.getString("s"), "привет");
    // A key of another type reads as the default.
    EXPECT_EQ(p.getInt("f", -1), -1);
    EXPECT_FLOAT_EQ(p.getFloat("a", -1), -1);
    EXPECT_EQ(p.pendingCount(), 3u);
    p.setInt("a", 4);
    EXPECT_EQ(p.pendingCount(), 3u) << "a key changed twice in a frame is written once";
    p.deleteKey("s");
    EXPECT_FALSE(p.hasKey("s"));
    EXPECT_TRUE(p.commit());
    EXPECT_EQ(p.pendingCount(), 0u);
}

TEST(Prefs, CommittedValuesSurviveAndUncommittedOnesDoNot) {
    test::TempDir dir;
    const auto file = dir.path() / "sub" / "prefs.sqlite";
    {
        Prefs p;
        p.openFile(file);
        p.setInt("kept", 1);
        p.setFloat("speed", 2.5f);
        p.setString("name", "x");
        ASSERT_TRUE(p.commit());
        p.deleteKey("name");
        p.setInt("kept", 2);
        ASSERT_TRUE(p.commit());
    }
    {
        Prefs p;
        p.openFile(file);
        EXPECT_EQ(p.getInt("kept"), 2);
        EXPECT_FLOAT_EQ(p.getFloat("speed"), 2.5f);
        EXPECT_FALSE(p.hasKey("name"));
        p.setInt("lost", 1);
        // A second store on the same file stands for the next process after a kill: what was
        // not committed is not there, what was is.
        Prefs next;
        next.openFile(file);
        EXPECT_FALSE(next.hasKey("lost"));
        EXPECT_EQ(next.getInt("kept"), 2);
    }
}

TEST(Prefs, ADamagedStoreIsMovedAsideAndTheGameStartsFromDefaults) {
    test::TempDir dir;
    const auto file = dir.write("prefs.sqlite", std::string(4096, 'x') + "not a database");
    eng::log::Capture log;
    Prefs p;
    p.openFile(file);
    EXPECT_TRUE(log.contains("was damaged"));
    EXPECT_TRUE(p.keys().empty());
    p.setInt("fresh", 1);
    EXPECT_TRUE(p.commit());
    bool aside = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        aside |= e.path().filename().string().find("prefs.sqlite.damaged-") == 0;
    EXPECT_TRUE(aside) << "the damaged file is kept for a look, not deleted";
    Prefs again;
    again.openFile(file);
    EXPECT_EQ(again.getInt("fresh"), 1);
}

TEST(Prefs, AnUnwritableStoreLosesNothingInMemory) {
    test::TempDir dir;
    // A folder where the file should be: it can be neither opened nor moved aside... as root it
    // can be moved, so only check that play goes on and values stay readable.
    std::filesystem::create_directories(dir.path() / "prefs.sqlite" / "x");
    eng::log::Capture log;
    Prefs p;
    p.openFile(dir.path() / "prefs.sqlite");
    p.setInt("a", 1);
    p.commit();
    EXPECT_EQ(p.getInt("a"), 1);
}
