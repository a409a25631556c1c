/*
 * Checks the generated inventory pictures in three ways: their pixels, their names against the
 * game's item lists, and the set of files on disk against the generator's catalogue. The pixel
 * test goes through the item ids, loads each picture as RGBA and measures its border, centre and
 * rim. It then hands the files on to be drawn as one contact sheet for a person to look at. All
 * tests read from the same generated folder.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <iostream>
#include <memory>
#include <set>

#include "GeneratedKind.h"
#include "ItemPictures.h"
#include "game/inventory/Items.h"

namespace {

struct Picture {
    int w = 0, h = 0, channels = 0;
    std::vector<unsigned char> rgba;
    // Four bytes per pixel, row by row, with alpha last. There is no range check, so the size must
    // be known before this is called.
    int alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; }
};

Picture load(const std::filesystem::path& p) {
    Picture pic;
    // Asking for 4 channels makes the pixels RGBA whatever the file holds, while pic.channels
    // still reports the file's own count. On failure the pointer is null and rgba stays empty.
    std::unique_ptr<unsigned char, void (*)(void*)> d(
        stbi_load(p.c_str(), &pic.w, &pic.h, &pic.channels, 4), stbi_image_free);
    if (d) pic.rgba.assign(d.get(), d.get() + static_cast<std::size_t>(pic.w) * pic.h * 4);
    return pic;
}

// Every item id of both game spaces, as the catalogue numbers them.
std::vector<std::pair<std::string, int>> itemIds() {
    std::vector<std::pair<std::string, int>> v;
    for (int id = 1; id <= 36; ++id) v.emplace_back("space0scene2", id);
    for (int id = 1; id <= 4; ++id) v.emplace_back("space1scene3", id);
    return v;
}

const std::filesystem::path& pictures() {
    static const auto p = test::GeneratedKind::dir("itempictures") / "InventoryItems" / "pictures";
    return p;
}

// Tiles the pictures on the inventory panel's dark colour, at full and at half size, to look at.
void writeContactSheet(const std::vector<std::filesystem::path>& files,
                       const std::filesystem::path& out) {
    // A cell is 208 wide: 4 of margin, the 128 picture, a gap of 8, the 64 picture and 4 more. A
    // row of 140 leaves 6 above and below the picture.
    const int cols = 8, cell = 128 + 64 + 16, rowH = 140;
    // Rounds up, so a part-filled row still gets its space: 41 files give (41 + 7) / 8 = 6 rows.
    const int rows = static_cast<int>((files.size() + cols - 1) / cols), W = cols * cell,
              H = rows * rowH;
    std::vector<std::uint8_t> img(static_cast<std::size_t>(W) * H * 4);
    for (std::size_t i = 0; i < img.size(); i += 4) {
        img[i] = 0x1C;
        img[i + 1] = 0x1A;
        img[i + 2] = 0x22;
        img[i + 3] = 255;
    }
    // Blends a colour of 0 to 255 with an alpha of 0 to 1 over the sheet. White at alpha 0.5 over
    // 28 gives 127.5 + 14, stored as 141. The sheet's own alpha stays 255.
    auto over = [&](int x, int y, const float c[4]) {
        std::uint8_t* d = &img[(static_cast<std::size_t>(y) * W + x) * 4];
        for (int k = 0; k < 3; ++k)
            d[k] = static_cast<std::uint8_t>(c[k] * c[3] + d[k] * (1 - c[3]));
    };
    for (std::size_t k = 0; k < files.size(); ++k) {
        const Picture p = load(files[k]);
        // The loops below assume 128 by 128 pixels. Another size, or a failed load, leaves its
        // cell empty.
        if (p.w != 128 || p.h != 128) continue;
        const int ox = static_cast<int>(k % cols) * cell + 4,
                  oy = static_cast<int>(k / cols) * rowH + 6;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const unsigned char* s = &p.rgba[(static_cast<std::size_t>(y) * 128 + x) * 4];
                const float c[4] = {static_cast<float>(s[0]), static_cast<float>(s[1]),
                                    static_cast<float>(s[2]), s[3] / 255.0f};
                over(ox + x, oy + y, c);
            }
        // The half-size copy averages blocks of 2 by 2 pixels.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float c[4] = {0, 0, 0, 0};
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        const unsigned char* s =
                            &p.rgba[(static_cast<std::size_t>(y * 2 + j) * 128 + x * 2 + i) * 4];
                        const float a = s[3] / 255.0f;
                        // Colours are weighted by alpha so that clear pixels do not darken the
                        // edges. One opaque pixel of 200 beside three clear ones sums to 50 with
                        // alpha 0.25, and the division below brings back 200.
                        for (int q = 0; q < 3; ++q) c[q] += s[q] * a / 4;
                        c[3] += a / 4;
                    }
                // A fully clear block has no colour to restore and would divide by zero.
                if (c[3] > 0)
                    for (int q = 0; q < 3; ++q) c[q] /= c[3];
                // 136 is the picture's 128 plus the gap, and 32 centres the small copy against the
                // height of the large one.
                over(ox + 136 + x, oy + 32 + y, c);
            }
    }
    std::string error;
    EXPECT_TRUE(assetgen::writePng(out, W, H, img, error)) << error;
}

}  // namespace

TEST(ItemPictures, EveryItemOfBothSpacesHasAReadablePicture) {
    std::vector<std::filesystem::path> files;
    std::set<std::uint64_t> seen;  // pixel hashes
    for (const auto& [space, id] : itemIds()) {
        const auto file = pictures() / space / ("item" + std::to_string(id) + ".png");
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(std::filesystem::exists(file));
        const Picture p = load(file);
        // The size must hold before any pixel is read, since the loops below index up to 127 in
        // both directions.
        ASSERT_EQ(p.w, 128);
        ASSERT_EQ(p.h, 128);
        EXPECT_EQ(p.channels, 4) << "RGBA";
        // A clear border, so cells and the hand slot can scale and place the picture freely.
        int borderAlpha = 0;
        // Sums alpha over a frame four pixels deep on all four sides. Corners are counted twice,
        // which does not matter for a sum that must be 0.
        for (int i = 0; i < 128; ++i)
            for (int b = 0; b < 4; ++b)
                borderAlpha +=
                    p.alpha(i, b) + p.alpha(i, 127 - b) + p.alpha(b, i) + p.alpha(127 - b, i);
        EXPECT_EQ(borderAlpha, 0) << "the border is not transparent";
        // Something solid in the middle: the item, not a faint sketch or an empty file.
        int opaque = 0;
        for (int y = 40; y < 88; ++y)
            for (int x = 40; x < 88; ++x) opaque += p.alpha(x, y) == 255;
        // The window is 48 by 48, or 2304 pixels, and more than 460 of them must be fully opaque.
        EXPECT_GT(opaque, 48 * 48 / 5) << "the centre is not opaque";
        // A light rim round the silhouette keeps it visible on the dark panel.
        int rim = 0;
        for (int y = 1; y < 127; ++y)
            for (int x = 1; x < 127; ++x) {
                const int a = p.alpha(x, y);
                // Only partly transparent pixels count, which is where the soft edge of the
                // silhouette lies.
                if (a == 0 || a == 255) continue;
                const unsigned char* c = &p.rgba[(static_cast<std::size_t>(y) * 128 + x) * 4];
                // Adds 1 when the three channels sum to more than 510, an average brightness above
                // 170.
                rim += c[0] + c[1] + c[2] > 3 * 170;
            }
        EXPECT_GT(rim, 100) << "no light rim";
        std::uint64_t h = 1469598103934665603ull;
        // The multiplication wraps round, which is well defined for unsigned values. Equal pixels
        // give equal hashes, so a repeated picture makes the insert below fail.
        for (unsigned char c : p.rgba) h = (h ^ c) * 1099511628211ull;
        EXPECT_TRUE(seen.insert(h).second) << "the same picture as another item";
        files.push_back(file);
    }
    // The pictures in this folder only go on the sheet; the checks above do not cover them.
    for (const auto& e : std::filesystem::directory_iterator(pictures() / "magic"))
        files.push_back(e.path());
    // Beside the generated assets, so that it outlives the test's temporary folder.
    const auto sheet =
        std::filesystem::path(GH_ASSET_DIR).parent_path() / "item-pictures-sheet.png";
    writeContactSheet(files, sheet);
    std::cout << "contact sheet of the item pictures: " << sheet.string() << "\n";
}

TEST(ItemPictures, EachPictureIsOfTheItemTheGameKnowsByThatId) {
    int checked = 0;
    for (const auto& p : assetgen::itemPictures()) {
        const int space = p.folder == "space0scene2" ? 0 : p.folder == "space1scene3" ? 1 : -1;
        if (space < 0) continue;  // the magics
        // Skips the four letters of "item", so "item12" gives 12.
        const int id = std::stoi(p.file.substr(4));
        const auto& items = gh::Items::items()[static_cast<std::size_t>(space)];
        ASSERT_GE(id, 1) << p.file;
        ASSERT_LE(static_cast<std::size_t>(id), items.size()) << p.folder << "/" << p.file;
        // Ids start at 1 and the list at 0, so id 1 is items[0]. The name is copied because the
        // padding spaces at its end are cut off before comparing.
        std::string name = items[static_cast<std::size_t>(id - 1)].name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        EXPECT_EQ(p.name, name) << p.folder << "/" << p.file;
        ++checked;
    }
    // 36 items of the first space and 4 of the second. Without this count an empty catalogue would
    // pass.
    EXPECT_EQ(checked, 40);
}

TEST(ItemPictures, WritesOnlyTheCataloguedPictures) {
    std::set<std::string> listed;
    for (const auto& p : assetgen::itemPictures()) listed.insert(p.folder + "/" + p.file + ".png");
    std::set<std::string> written;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pictures()))
        if (e.is_regular_file())
            written.insert(std::filesystem::relative(e.path(), pictures()).string());
    // Comparing whole sets catches both a listed picture that was not written and a stray file.
    EXPECT_EQ(written, listed);
    // One past the last id of the first space, then a space that does not exist: both must give an
    // empty result.
    EXPECT_TRUE(assetgen::makeItemPicture("space0scene2", "item37", 1).empty());
    EXPECT_TRUE(assetgen::makeItemPicture("space9", "item1", 1).empty());
}
