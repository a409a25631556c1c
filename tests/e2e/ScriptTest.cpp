/*
 * Checks how the game takes commands from a script file, a pipe or --exec: quoting, comments,
 * error reports and input that arrives in pieces. Each test starts the real binary and judges it
 * by its exit code and output lines. The pipe test talks to a running game, so the order of its
 * writes and waits matters.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "e2e/Run.h"
#include "support/TempDir.h"

using test::runGame;

namespace {
std::vector<std::string> withScript(const test::TempDir& d, const std::string& script,
                                    std::vector<std::string> more = {}) {
    std::vector<std::string> a{"--headless",      "--scene",  "sceneMain", "--data-dir",
                               d.path().string(), "--script", script};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}
}  // namespace

TEST(Scripts, QuotesKeepSemicolonsAndHashesAndBadScriptsAreOneLine) {
    test::TempDir d;
    // The '#' outside quotes turns the rest of its line into a comment, semicolon included, so
    // "never" is not echoed. Inside quotes both characters are plain text.
    const auto good = d.write("s.txt",
                              "echo \"a; b # c\"; echo d  # a comment; echo never\n"
                              "echo \"last\"; quit");  // no line end after the last line
    auto r = runGame(withScript(d, good.string()));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("a; b # c")) << r.out;
    EXPECT_TRUE(r.has("d"));
    EXPECT_FALSE(r.has("never"));
    EXPECT_TRUE(r.has("last"));
    auto exec = runGame({"--headless", "--scene", "sceneMain", "--data-dir", d.path().string(),
                         "--exec", "echo \"x; y\"; quit"});
    EXPECT_TRUE(exec.has("x; y")) << exec.out;

    const struct {
        std::string script, error;
    } bad[] = {
        {d.path().string(), "is not a file or a pipe"},
        {(d.path() / "absent.txt").string(), "cannot read script"},
        {d.write("long.txt", std::string(100000, 'e')).string(), "line 1 is longer than 65536"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.script);
        // None of these scripts holds a quit, so the frame limit ends the run should one be
        // accepted by mistake.
        auto f = runGame(withScript(d, b.script, {"--frames", "5"}));
        EXPECT_EQ(f.exitCode, 1) << f.out << f.err;
        EXPECT_NE(f.out.find("error: "), std::string::npos);
        EXPECT_NE(f.out.find(b.error), std::string::npos) << f.out;
        // One line end in all of stdout means that the error is the only thing printed.
        EXPECT_EQ(std::count(f.out.begin(), f.out.end(), '\n'), 1) << f.out;
    }
}

TEST(Scripts, APipeIsReadAsItsWriterWritesAndNeverStopsTheFrames) {
    test::TempDir d;
    const auto fifo = d.path() / "commands";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        // No writer at all: the frames run to their end instead of waiting at the open.
        auto r = runGame(withScript(d, fifo.string(), {"--frames", "30"}));
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    test::GameProcess p(withScript(d, fifo.string()));
    const int w = open(fifo.c_str(), O_WRONLY);  // returns once the game has opened its end
    ASSERT_GE(w, 0);
    // The first write stops inside a command: "fra" is completed by the "mes 2" of the second. The
    // game has to keep the piece until its line end arrives.
    const std::string first = "echo piped \"; one\"\nfra";
    ASSERT_EQ(write(w, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    // Seeing the echo before writing more proves that a complete line runs while the pipe is still
    // open and the next command is unfinished.
    ASSERT_TRUE(p.waitForLine("piped ; one"));
    const std::string rest = "mes 2\necho two\nquit\n";
    ASSERT_EQ(write(w, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    close(w);
    auto r = p.finish();
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("two")) << r.out;
}
