/*
 * Checks the generated textures twice: as pixels straight from the generator, and as the files the
 * build wrote, loaded through the game's resources. The first test measures brightness to judge
 * tiling, darkness and contrast. The second compares a loaded texture with its PNG decoded
 * separately, which pins down the row order.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>

#include "Textures.h"
#include "engine/content/Resources.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"

namespace {

double luminance(const std::vector<std::uint8_t>& px, int size, int x, int y) {
    // Coordinates wrap round, below zero too: the remainder of -1 is -1 in C++, and adding the
    // size turns it into 255 for a size of 256.
    x = (x % size + size) % size;
    y = (y % size + size) % size;
    const auto* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
    return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
}

}  // namespace

TEST(AssetGen, TexturesAreDeterministicTileableAndDark) {
    const int n = 256;
    for (const auto& name : assetgen::textureNames()) {
        SCOPED_TRACE(name);
        const auto a = assetgen::makeTexture(name, n, 7);
        ASSERT_EQ(a.size(), static_cast<std::size_t>(n) * n * 4);
        EXPECT_EQ(a, assetgen::makeTexture(name, n, 7));
        EXPECT_NE(a, assetgen::makeTexture(name, n, 8));
        // Across the wrap the picture changes no more than between neighbours inside it.
        double seam = 0, inner = 0;
        // Sums the steps across both wraps, 2n pairs of pixels, and the same number of steps
        // across the two middle lines. The added n * 2.0 allows one level of brightness per pair,
        // so a smooth texture with a tiny inner sum does not fail on rounding.
        for (int i = 0; i < n; ++i) {
            seam += std::abs(luminance(a, n, n - 1, i) - luminance(a, n, 0, i)) +
                    std::abs(luminance(a, n, i, n - 1) - luminance(a, n, i, 0));
            inner += std::abs(luminance(a, n, n / 2 - 1, i) - luminance(a, n, n / 2, i)) +
                     std::abs(luminance(a, n, i, n / 2 - 1) - luminance(a, n, i, n / 2));
        }
        EXPECT_LT(seam, inner * 1.6 + n * 2.0);
        // Dark, yet with detail to read.
        double sum = 0, sq = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double l = luminance(a, n, x, y);
                sum += l;
                sq += l * l;
                ASSERT_EQ(a[(static_cast<std::size_t>(y) * n + x) * 4 + 3], 255);
            }
        // The spread is the standard deviation, from the mean of the squares less the square of
        // the mean; a flat colour would give 0.
        const double mean = sum / (n * n), spread = std::sqrt(sq / (n * n) - mean * mean);
        EXPECT_GT(mean, 25.0);
        EXPECT_LT(mean, 130.0);
        EXPECT_GT(spread, 6.0);
    }
    // A request that cannot be met gives an empty vector.
    EXPECT_TRUE(assetgen::makeTexture("marble", n, 1).empty());
    EXPECT_TRUE(assetgen::makeTexture("wood", 100, 1).empty());
}

TEST(AssetGen, TheBuildWroteTheTexturesTheGameLoads) {
    // The types must be registered before Resources is asked for a Texture.
    eng::registerRenderTypes();
    for (const auto& name : assetgen::textureNames()) {
        auto t = eng::Resources::load<eng::Texture>("textures/" + name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->width(), 256);
        EXPECT_EQ(t->format(), eng::Texture::Format::RGBA8);
        // Files list rows top first, textures bottom first.
        int w = 0, h = 0, c = 0;
        const std::string file = std::string(GH_ASSET_DIR) + "/textures/" + name + ".png";
        stbi_uc* raw = stbi_load(file.c_str(), &w, &h, &c, 4);
        ASSERT_NE(raw, nullptr) << file;
        // The bottom row of the picture begins at byte (h - 1) * w * 4, which is 255 * 1024 for a
        // 256 square. It is copied out before stb frees the pixels.
        const std::vector<std::uint8_t> lastRow(raw + static_cast<std::size_t>(h - 1) * w * 4,
                                                raw + static_cast<std::size_t>(h) * w * 4);
        stbi_image_free(raw);
        EXPECT_TRUE(std::equal(lastRow.begin(), lastRow.end(), t->pixels().begin())) << name;
    }
}
