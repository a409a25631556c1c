/*
 * Checks that a test process cleans up its temp folder, using forked children because the end of a
 * process can only be seen from outside. A child sends its folder's path through a pipe before it
 * dies, and the parent waits for it before looking at the disk.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "support/TempRoot.h"

namespace fs = std::filesystem;

namespace {
// A child process that makes its own root, leaves a file in it, tells the parent where, and
// then dies the way `die` says.
fs::path rootOfAChildThat(void (*die)()) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        test::tempRoot::install();
        // Makes the folder non-empty, so removing it has to be recursive.
        std::ofstream(fs::path(test::tempRoot::path()) / "left.txt") << "x";
        const std::string p = test::tempRoot::path();
        (void)!::write(fds[1], p.c_str(), p.size());
        ::close(fds[1]);
        die();
        ::_exit(0);
    }
    ::close(fds[1]);
    char buf[4096];
    // Blocks until the child writes or its end closes; with the parent's own write end shut first,
    // a child that dies early gives 0 and an empty path instead of a hang.
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return n > 0 ? fs::path(std::string(buf, static_cast<std::size_t>(n))) : fs::path();
}
}  // namespace

TEST(TempRoot, ATestProcessRemovesItsFolderWhenItEndsFailsOrCrashes) {
    struct Case {
        const char* how;
        void (*die)();
    };
    const Case cases[] = {
        {"exit", [] { std::exit(1); }},
        {"abort", [] { std::abort(); }},
        {"segfault", [] { ::raise(SIGSEGV); }},
        {"terminate", [] { ::raise(SIGTERM); }},
    };
    for (const Case& c : cases) {
        const fs::path root = rootOfAChildThat(c.die);
        ASSERT_FALSE(root.empty()) << c.how;
        EXPECT_EQ(root.filename().string().rfind("gh-tests-", 0), 0u) << root;
        EXPECT_FALSE(fs::exists(root)) << c.how << " left " << root;
    }
}

TEST(TempRoot, FoldersOfDeadTestProcessesAreSweptLiveOnesKept) {
    const fs::path base = fs::temp_directory_path() / "sweep";
    fs::create_directories(base);
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The child has been waited for, so its process id is no longer running; the parent of this
    // process stands for a live one.
    const fs::path dead = base / ("gh-tests-" + std::to_string(gone) + "-abc");
    const fs::path live = base / ("gh-tests-" + std::to_string(::getppid()) + "-abc");
    const fs::path other = base / "someone-else";
    for (const auto& p : {dead, live, other}) fs::create_directories(p / "inner");
    test::tempRoot::sweepStale(base.string());
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    fs::remove_all(base);
}
