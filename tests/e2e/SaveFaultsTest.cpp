#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>

#include "e2e/Run.h"
#include "support/TempDir.h"

using test::runGame;

namespace {
std::vector<std::string> headless(const test::TempDir& d, const std::string& exec) {
    return {"--headless", "--scene", "sceneMain", "--data-dir", d.path().string(), "--exec", exec};
}

// Runs the game with a file-size limit, as a full disk would stop its writes.
test::RunResult runWithFileLimit(rlim_t bytes, const std::vector<std::string>& args) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit lim = old;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
    test::GameProcess p(args);  // inherits the limit
    setrlimit(RLIMIT_FSIZE, &old);
    return p.finish();
}
}  // namespace

TEST(SaveFaults, AFullDiskNeitherKillsTheGameNorDiscardsItsSave) {
    test::TempDir d;
    auto first = runGame(headless(d, "pref progress 7 int; quit"));
    ASSERT_EQ(first.exitCode, 0) << first.err;

    // 8 KB: less than SQLite needs to open its shared-memory file, and less than a write.
    auto full = runWithFileLimit(8192, headless(d, "pref progress 9 int; echo played on; quit"));
    EXPECT_LT(full.exitCode, 128) << "no SIGXFSZ death\n" << full.err;
    EXPECT_NE(full.exitCode, 0) << "an unsaved run does not report success";
    EXPECT_TRUE(full.has("played on")) << full.out;
    EXPECT_NE(full.err.find("this run will not be saved"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("of this run could not be saved"), std::string::npos) << full.err;
    EXPECT_EQ(full.err.find("moved"), std::string::npos) << full.err;

    auto after = runGame(headless(d, "pref progress; quit"));
    EXPECT_TRUE(after.has("pref progress = 7")) << after.out << after.err;
    for (const auto& e : std::filesystem::directory_iterator(d.path()))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos);
}
