/*
 * Runs the game as separate processes and judges them by output, error text and exit code.
 * Commands come from --exec or a script file, and a temporary data directory stands in for the
 * player's saves. Runs that share one directory show what reaches the disk; a new directory gives
 * each test a clean start.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/Run.h"
#include "support/TempDir.h"

using test::runGame;

namespace {
// The menu's scene: the managers and nothing that starts a game space by itself.
std::vector<std::string> headless(const test::TempDir& d, const std::string& exec) {
    return {"--headless", "--scene", "sceneMain", "--data-dir", d.path().string(), "--exec", exec};
}
}  // namespace

TEST(Console, StatesAreSavedAndSeenByTheNextProcess) {
    test::TempDir d;
    auto r1 = runGame(headless(d, "space 0; state 10 3; quit"));
    ASSERT_EQ(r1.exitCode, 0) << r1.out << r1.err;
    EXPECT_TRUE(r1.has("state 10 = 3"));
    auto r2 = runGame(headless(d, "space 0; state 10; pref haveMaskaspace0scene2; quit"));
    ASSERT_EQ(r2.exitCode, 0) << r2.out << r2.err;
    EXPECT_TRUE(r2.has("state 10 = 3")) << r2.out;
    // The state is also readable as a pref, whose key carries the space number.
    EXPECT_TRUE(r2.has("pref haveMaskaspace0scene2 = 3")) << r2.out;
    // The other space keeps its own keys.
    auto r3 = runGame(headless(d, "space 1; state 2; pref haveMaskaspace1scene3; quit"));
    EXPECT_TRUE(r3.has("state 2 = 1")) << r3.out;
    // State 2 reads 1 although nothing is stored for it: reading a default doesn't write it.
    EXPECT_TRUE(r3.has("pref haveMaskaspace1scene3 absent")) << r3.out;
}

TEST(Console, AKilledProcessKeepsWhatItsFramesCommitted) {
    test::TempDir d;
    {
        // The order matters: two frames pass before "ready" is printed, and the long wait keeps
        // the process from reaching a normal exit. The value can therefore only have been saved by
        // the frames. The block ends the process object before the next run opens the same
        // directory.
        test::GameProcess p(headless(d, "space 0; state 10 3; frames 2; echo ready; wait 600"));
        ASSERT_TRUE(p.waitForLine("ready"));
        p.killHard();
    }
    auto r = runGame(headless(d, "space 0; state 10; quit"));
    EXPECT_TRUE(r.has("state 10 = 3")) << r.out << r.err;
}

TEST(Console, EventsCanBeTraced) {
    test::TempDir d;
    auto r = runGame(
        headless(d, "space 1; trace events on; state 3 2; trace events off; state 3 1; quit"));
    EXPECT_TRUE(r.has("event 3 true")) << r.out;
    // First and last match being the same means exactly one event was printed, so the second
    // change went untraced. With no match both would be npos and equal too, hence the check above.
    EXPECT_EQ(r.out.find("event 3 true"), r.out.rfind("event 3 true")) << "tracing stopped";
}

TEST(Console, ErrorsAreOneLineAndTheRunGoesOnButFails) {
    test::TempDir d;
    // The order sets up the errors: "state 5" comes before any space is started, while "state 999"
    // and "state 10 x" come after "space 0" and so fail on their own arguments.
    auto r = runGame(headless(
        d, "bogus 1; state 5; space 7; space 0; state 999; state 10 x; echo still here; quit"));
    EXPECT_TRUE(r.has("error: unknown command \"bogus\"")) << r.out;
    EXPECT_TRUE(r.has("error: no game space started (space N)")) << r.out;
    EXPECT_TRUE(r.has("error: no game space 7")) << r.out;
    EXPECT_TRUE(r.has("error: no state 999 (0..291)")) << r.out;
    EXPECT_TRUE(r.has("error: \"x\" is not an integer")) << r.out;
    EXPECT_TRUE(r.has("still here"));
    EXPECT_NE(r.exitCode, 0);
}

TEST(Console, ScriptsAndFramesAndBadOptions) {
    test::TempDir d;
    const auto script =
        d.write("s.txt", "# a comment\nspace 1\nstate 4 2   # trailing comment\nframes 3\nquit\n");
    auto r = runGame({"--headless", "--scene", "sceneMain", "--data-dir", d.path().string(),
                      "--script", script.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("state 4 = 2"));

    auto bad = runGame({"--headless", "--frames", "ten"});
    // Exit code 2 stands for a bad command line; a valid one naming a missing scene ends with 1.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("bad value \"ten\" for --frames"), std::string::npos) << bad.err;
    auto unknown = runGame({"--nope"});
    EXPECT_EQ(unknown.exitCode, 2);

    auto frames = runGame({"--headless", "--data-dir", d.path().string(), "--frames", "5"});
    EXPECT_EQ(frames.exitCode, 0) << frames.err;
    auto noScene = runGame(
        {"--headless", "--data-dir", d.path().string(), "--scene", "Nowhere", "--frames", "1"});
    EXPECT_EQ(noScene.exitCode, 1);
    EXPECT_NE(noScene.err.find("scene \"Nowhere\" not found"), std::string::npos) << noScene.err;
}

TEST(Console, ADamagedSaveStartsFromDefaultsWithAWarning) {
    test::TempDir d;
    runGame(headless(d, "space 0; state 10 3; quit"));
    {
        // Truncates the saved database and fills it with bytes that are no SQLite header.
        std::ofstream f(d.path() / "prefs.sqlite", std::ios::binary | std::ios::trunc);
        f << std::string(8192, '\x7f');
    }
    // SQLite's write-ahead log may hold good pages that would hide the damage. Removing a file
    // that isn't there is no error.
    std::filesystem::remove(d.path() / "prefs.sqlite-wal");
    auto r = runGame(headless(d, "space 0; state 10; state 10 2; quit"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("state 10 = 1")) << r.out;
    EXPECT_NE(r.err.find("was damaged"), std::string::npos) << r.err;
    // A further run shows that the replacement store really saves: it finds the 2 set after the
    // damage, not the default 1.
    auto again = runGame(headless(d, "space 0; state 10; quit"));
    EXPECT_TRUE(again.has("state 10 = 2")) << again.out;
}

TEST(Console, WithoutADisplayTheWindowedGameSaysHowToRunHeadless) {
    test::TempDir d;
    // Emptying both variables leaves neither X11 nor Wayland to connect to, even on a desktop
    // machine.
    auto r = runGame({"--data-dir", d.path().string(), "--frames", "1"},
                     {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
}
