#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "GeneratedKind.h"

namespace {

// Every file of a folder, by its path inside the folder.
std::map<std::string, std::vector<char>> contents(const std::filesystem::path& dir) {
    std::map<std::string, std::vector<char>> m;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            m[std::filesystem::relative(e.path(), dir).string()] = test::fileBytes(e.path());
    return m;
}

}  // namespace

class AssetDeterminism : public ::testing::TestWithParam<const char*> {};

// Clean builds must give the same files; another seed must give other ones.
TEST_P(AssetDeterminism, SameSeedSameBytesOtherSeedOtherBytes) {
    const std::string kind = GetParam();
    const auto first = contents(test::GeneratedKind::dir(kind, 1));
    ASSERT_FALSE(first.empty());
    // A second run into a fresh folder, not the cached one.
    const auto again = std::filesystem::temp_directory_path() /
                       ("assetgen-again-" + std::to_string(::getpid()) + "-" + kind);
    std::filesystem::remove_all(again);
    assetgen::Context ctx;
    ctx.outDir = again;
    ctx.seed = 1;
    for (const auto& k : assetgen::kinds()) {
        std::string error;
        if (k.name == kind) {
            ASSERT_TRUE(k.generate(ctx, error)) << error;
        }
    }
    EXPECT_TRUE(contents(again) == first) << "a second run wrote different bytes";
    std::filesystem::remove_all(again);

    const auto other = contents(test::GeneratedKind::dir(kind, 2));
    ASSERT_EQ(other.size(), first.size());
    int same = 0;
    for (const auto& [path, bytes] : first) same += other.at(path) == bytes;
    EXPECT_EQ(same, 0) << "files that ignore the seed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, AssetDeterminism,
                         ::testing::Values("sounds", "music", "itempictures"));
