/*
 * Exercises the Prefs key-value store through its public calls and, where the file itself matters,
 * through raw SQLite connections. Changes are visible in memory at once and reach the file only
 * through commit(), so most file tests open the same path with another Prefs to see what was
 * really written. Captured log text shows which failure path was taken and how often it was
 * reported. The failure tests share one demand: the store may fail to open or to save, but the
 * values in memory stay usable.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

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
    // The three keys set above are pending; reading a missing or mistyped key adds nothing to the
    // count.
    EXPECT_EQ(p.pendingCount(), 3u);
    p.setInt("a", 4);
    EXPECT_EQ(p.pendingCount(), 3u) << "a key changed twice in a frame is written once";
    p.deleteKey("s");
    EXPECT_FALSE(p.hasKey("s"));
    EXPECT_TRUE(p.commit());
    // The commit clears the deletion of "s" from the pending changes as well as the writes.
    EXPECT_EQ(p.pendingCount(), 0u);
}

TEST(Prefs, CommittedValuesSurviveAndUncommittedOnesDoNot) {
    test::TempDir dir;
    // Nothing here creates the "sub" folder, so the store has to make it before the first commit
    // can succeed.
    const auto file = dir.path() / "sub" / "prefs.sqlite";
    {
        Prefs p;
        p.openFile(file);
        p.setInt("kept", 1);
        p.setFloat("speed", 2.5f);
        p.setString("name", "x");
        ASSERT_TRUE(p.commit());
        // The second commit carries a deletion and an overwrite of rows that are already in the
        // file, which a test with only new keys would not cover.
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
    // A SQLite file begins with a fixed header, so a run of 'x' cannot pass as a database. The
    // file must not be empty, because SQLite accepts an empty file as a new database.
    const auto file = dir.write("prefs.sqlite", std::string(4096, 'x') + "not a database");
    // The capture has to exist before openFile(), since the damage is reported while opening.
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
    // Reading "fresh" back through the original path shows that a new working store took the place
    // of the damaged one.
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
    // The result is left unchecked because it depends on whether the folder could be moved aside.
    p.commit();
    EXPECT_EQ(p.getInt("a"), 1);
}

namespace {

// Looks for the marker anywhere in the name, so a moved companion file counts as well as the store
// itself.
bool anyMovedAside(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

// The ASSERT macros return from the function they stand in, so this helper must return void. A
// failure ends only the helper, and the calling test goes on.
void writeStore(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

TEST(Prefs, AStoreThatCannotBeOpenedIsReportedAndNeverMovedAside) {
    struct Case {
        const char* name;
        // Makes the store unusable; returns what keeps it so (a connection holding its lock).
        std::function<sqlite3*(const std::filesystem::path& store)> spoil;
    };
    const std::vector<Case> cases = {
        {"another process holds its lock",
         [](const std::filesystem::path& store) {
             sqlite3* holder = nullptr;
             sqlite3_open(store.c_str(), &holder);
             // The transaction is left open on purpose of the case: the lock lasts as long as this
             // connection, and closing it rolls the 'held' row back, so the saved game is not
             // changed.
             sqlite3_exec(holder,
                          "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                          "INSERT OR REPLACE INTO prefs VALUES ('held', 1);",
                          nullptr, nullptr, nullptr);
             return holder;
         }},
        {"the data folder is a file",
         [](const std::filesystem::path& store) -> sqlite3* {
             // The real folder, with the saved game inside, waits under the ".keep" name while a
             // plain file takes its place, so no path below it can be opened.
             std::filesystem::rename(store.parent_path(), store.parent_path().string() + ".keep");
             std::ofstream(store.parent_path()) << "a file where the folder should be";
             return nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto store = dir.path() / "data" / "prefs.sqlite";
        {
            // The block closes this store before spoil() runs, so its own connection cannot get in
            // the way of the exclusive lock.
            Prefs p;
            p.openFile(store);
            p.setInt("progress", 7);
            ASSERT_TRUE(p.commit());
        }
        sqlite3* holder = c.spoil(store);
        {
            eng::log::Capture log;
            Prefs p;
            p.openFile(store, std::chrono::milliseconds(50));
            EXPECT_TRUE(log.contains("cannot open")) << "the player is told why";
            EXPECT_FALSE(log.contains("moved"));
            p.setInt("progress", 8);
            EXPECT_FALSE(p.commit());
            EXPECT_EQ(p.getInt("progress"), 8) << "play goes on";
            // Only the change to 8 is unsaved; the 7 was committed by the earlier store.
            EXPECT_EQ(p.unsavedCount(), 1u);
        }
        // The lock has to be released before the store is opened again below, or the last check
        // would fail for the same cause as the case itself.
        if (holder) sqlite3_close(holder);
        // Only the second case leaves a regular file here. It must be removed before the rename,
        // because a folder cannot be renamed over a file.
        if (std::filesystem::is_regular_file(store.parent_path())) {
            std::filesystem::remove(store.parent_path());
            std::filesystem::rename(store.parent_path().string() + ".keep", store.parent_path());
        }
        EXPECT_FALSE(anyMovedAside(store.parent_path()));
        Prefs after;
        after.openFile(store);
        EXPECT_EQ(after.getInt("progress"), 7) << "the saved game is intact once the cause is gone";
    }
}

TEST(Prefs, TwoStoresMovedAsideInOneSecondKeepBothCopies) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    eng::log::Capture log;
    for (const char* junk : {"first damaged store", "second damaged store"}) {
        // Each round puts a new damaged file under the same name. Both rounds normally finish
        // within one second, so a name built from the time in seconds alone would be the same
        // twice.
        dir.write("prefs.sqlite", std::string(4096, 'x') + junk);
        Prefs p;
        p.openFile(file);
    }
    EXPECT_EQ(log.count("moved to"), 2u);
    std::set<std::string> copies;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const auto name = e.path().filename().string();
        // The "-wal" and "-shm" companions are skipped so that only copies of the store itself are
        // compared.
        if (name.find(".damaged-") == std::string::npos || name.find("-wal") != std::string::npos ||
            name.find("-shm") != std::string::npos)
            continue;
        std::ifstream in(e.path());
        // Dropping the 4096 filler bytes leaves just the text that tells the two copies apart. The
        // set would hold one entry if one copy had overwritten the other.
        copies.insert(std::string(std::istreambuf_iterator<char>(in), {}).substr(4096));
    }
    EXPECT_EQ(copies, (std::set<std::string>{"first damaged store", "second damaged store"}));
}

TEST(Prefs, ARefusedChangeIsReportedOnceAndTheOthersStillCommit) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    eng::log::Capture log;
    {
        Prefs p;
        p.openFile(file);
        // 17 << 20 is 17,825,792 bytes, a value the store refuses, while "door" in the same commit
        // is small and must still be written.
        p.setString("runaway", std::string(17 << 20, 'r'));
        p.setInt("door", 2);
        EXPECT_FALSE(p.commit()) << "a refusal is not reported as success";
        EXPECT_EQ(log.count("\"runaway\" could not be saved"), 1u);
        EXPECT_EQ(p.pendingCount(), 0u) << "the refused change does not block later frames";
        p.setInt("lever", 3);
        EXPECT_TRUE(p.commit());
        // The count covers both commits, so it stays at 1 only if the refused value is not tried
        // and reported again.
        EXPECT_EQ(log.count("could not be saved"), 1u);
        // A later successful commit does not clear this: "runaway" still exists only in memory.
        EXPECT_EQ(p.unsavedCount(), 1u);
    }
    Prefs next;
    next.openFile(file);
    EXPECT_EQ(next.getInt("door"), 2);
    EXPECT_EQ(next.getInt("lever"), 3);
    EXPECT_FALSE(next.hasKey("runaway"));
}

TEST(Prefs, OutOfRangeNumbersReadAsTheDefaultWithAWarning) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    // The values sit around the limits: 1099511627776 is 2^40, -2147483649 is one below the
    // smallest 32-bit int, 2147483647 is the largest, and 1e300 is far above the float maximum of
    // about 3.4e38.
    writeStore(file,
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
               "INSERT INTO prefs VALUES ('huge', 1099511627776), ('negative', -2147483649),"
               "('edge', 2147483647), ('farAway', 1e300), ('speed', 2.5);");
    eng::log::Capture log;
    Prefs p;
    p.openFile(file);
    EXPECT_EQ(p.getInt("huge", 5), 5);
    EXPECT_EQ(p.getInt("negative", 5), 5);
    EXPECT_EQ(p.getInt("edge"), 2147483647);
    EXPECT_FLOAT_EQ(p.getFloat("farAway", 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(p.getFloat("speed"), 2.5f);
    EXPECT_TRUE(log.contains("\"huge\" holds 1099511627776, out of range"));
    // Three of the five reads warn: "huge", "negative" and "farAway". "edge" and "speed" fit and
    // stay silent.
    EXPECT_EQ(log.count("out of range"), 3u);
}

TEST(Prefs, TheWriteAheadLogIsCopiedBackOffTheCommittingThread) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    Prefs p;
    p.openFile(file);
    const auto startSize = std::filesystem::file_size(file);
    // Enough frames to pass the checkpoint mark several times over.
    for (int frame = 0; frame < 400; ++frame) {
        // frame * 20 + k gives a new key each time, 0 to 7999, so about 1.6 MB of values is added
        // and the store must grow once the log is copied back.
        for (int k = 0; k < 20; ++k)
            p.setString("key" + std::to_string(frame * 20 + k), std::string(200, 'v'));
        ASSERT_TRUE(p.commit());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The copying is not finished when commit() returns, so the size is polled every 10 ms. After
    // 10 seconds the loop gives up and the check below reports the failure.
    while (std::filesystem::file_size(file) == startSize &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(std::filesystem::file_size(file), startSize) << "the store itself received the pages";
    EXPECT_LT(std::filesystem::file_size(dir.path() / "prefs.sqlite-wal"), 16u << 20)
        << "the log starts over instead of growing for the whole session";
}
