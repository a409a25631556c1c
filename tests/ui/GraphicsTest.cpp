/*
 * Checks what images and texts hand to the renderer, and how font and sprite fields load from
 * disk. The image tests fill a draw list directly and measure its triangles on the CPU, so no
 * picture is compared. The text tests read back broken lines and glyph rectangles, which are in
 * canvas units around the element's centre with y upward. The loading tests point the content
 * paths at a temporary folder, clear the resource cache so lookups start afresh, and put the old
 * paths back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <stb/stb_image_write.h>
#include "UiFixture.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using eng::Image;
using eng::Text;
using eng::Vec2;

namespace {

struct Graphics : test::UiFixture {
    // One list serves every call of draw(), which clears it first, so vertices from an earlier
    // call are gone after the next one.
    eng::UiDrawList list;
    // Covered area and bounds of what one graphic draws.
    struct Drawn {
        float area = 0;
        // Bounds start inside out, so the first vertex replaces both corners. If nothing is drawn
        // they stay at 1e9 and -1e9.
        Vec2 min{1e9f}, max{-1e9f};
        std::size_t vertices = 0;
    };
    // Populates the list at full group alpha and sums the triangles. Overlapping triangles count
    // twice, so a right area together with right bounds also rules out doubled geometry.
    Drawn draw(eng::Graphic& g) {
        list.clear();
        g.populate(list, 1.0f);
        Drawn d;
        const auto& v = list.vertices();
        d.vertices = v.size();
        // Every three vertices form one triangle. Writing i + 2 < size() rather than i < size() -
        // 2 keeps the unsigned arithmetic from wrapping on an empty list.
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
            // Half the cross product of two edges; abs makes the winding irrelevant. For (0,0),
            // (200,0), (200,100) it gives 200 * 100 / 2 = 10000, and two such triangles make up
            // the 200 x 100 image.
            d.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        for (const auto& x : v) {
            d.min = glm::min(d.min, x.position);
            d.max = glm::max(d.max, x.position);
        }
        return d;
    }
};

}  // namespace

TEST_F(Graphics, FillMethodsDrawTheirShareOfTheRect) {
    auto* cv = canvas();
    auto* rt = element("img", cv, {0, 0}, {200, 100});
    auto* img = rt->gameObject().addComponent<Image>();
    EXPECT_NEAR(draw(*img).area, 20000, 1);

    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // The expected area is the amount times the full 20000: 0.125 gives 2500.
        float area;
        Vec2 min, max;  // bounds on screen
    };
    using F = Image::FillMethod;
    // The image is centred at (512, 288), so it spans x 412 to 612 and y 238 to 338. Radial shares
    // are even in area although the rect is not square: an eighth turn from the right edge runs to
    // the corner, a triangle of 100 * 50 / 2 = 2500. A true 45 degree ray would cover 3750.
    const Case cases[] = {
        {F::Horizontal, 0, true, 0.25f, 5000, {412, 238}, {462, 338}},
        {F::Horizontal, 1, true, 0.25f, 5000, {562, 238}, {612, 338}},
        {F::Vertical, 1, true, 0.5f, 10000, {412, 288}, {612, 338}},
        // From the bottom clockwise a half turn covers the left half; from the top, the right.
        {F::Radial360, 0, true, 0.5f, 10000, {412, 238}, {512, 338}},
        {F::Radial360, 2, true, 0.5f, 10000, {512, 238}, {612, 338}},
        {F::Radial360, 0, false, 0.25f, 5000, {512, 238}, {612, 288}},
        {F::Radial360, 1, true, 0.125f, 2500, {512, 238}, {612, 288}},
        {F::Radial360, 3, true, 0.875f, 17500, {412, 238}, {612, 338}},
        {F::Radial360, 0, true, 0.0f, 0, {1e9f, 1e9f}, {-1e9f, -1e9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " origin " +
                     std::to_string(c.origin) + " amount " + std::to_string(c.amount));
        // The same image is used for all cases, so each one sets all four fill fields and inherits
        // nothing from the case before.
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        const auto d = draw(*img);
        EXPECT_NEAR(d.area, c.area, 1);
        // An empty fill has no vertices and so no bounds to compare; the area check alone covers
        // it.
        if (c.area > 0) {
            EXPECT_NEAR(d.min.x, c.min.x, 0.01);
            EXPECT_NEAR(d.min.y, c.min.y, 0.01);
            EXPECT_NEAR(d.max.x, c.max.x, 0.01);
            EXPECT_NEAR(d.max.y, c.max.y, 0.01);
        }
    }
}

TEST_F(Graphics, ImageColourTintAndCanvasGroupMultiply) {
    auto* cv = canvas();
    auto* rt = element("img", cv, {0, 0}, {10, 10});
    auto* img = rt->gameObject().addComponent<Image>();
    // Colour and tint multiply per channel: red 1 * 0.5, green 0.5 * 1, alpha 0.8 * 1.
    img->color = eng::Color(1, 0.5f, 0.5f, 0.8f);
    img->setTint(eng::Color(0.5f, 1, 1, 1));
    auto tex = eng::Texture::fromPixels(2, 2, nullptr, "white");
    img->setTexture(tex);
    list.clear();
    // Called directly because draw() passes a group alpha of 1. The 0.5 here scales only alpha,
    // 0.8 * 0.5 = 0.4, and leaves red and green at 0.5.
    img->populate(list, 0.5f);
    // Must stop the test on failure, since the next lines index the first batch and vertex.
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture, tex.get());
    const eng::Color c = list.vertices()[0].color;
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(c.y, 0.5f);
    EXPECT_FLOAT_EQ(c.w, 0.4f);
}

TEST_F(Graphics, TextWrapsBreaksLinesAndIndentsTabs) {
    auto* cv = canvas();
    auto* rt = element("label", cv, {0, 0}, {300, 200});
    auto* t = rt->gameObject().addComponent<Text>();
    ASSERT_NE(t->usedFont(), nullptr) << "DejaVu Sans comes from fonts-dejavu-core";
    t->fontSize = 20;
    t->text = "Привет, мир!\n\tвторая строка";
    const auto lines = t->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Привет, мир!");
    EXPECT_EQ(lines[1], "\tвторая строка");
    const auto glyphs = t->glyphRects();
    // Spaces and tabs get no rectangle: 7 + 4 visible characters on the first line, 6 + 6 on the
    // second. Index 11 is therefore the first letter of the second line.
    ASSERT_EQ(glyphs.size(), 11u + 12u) << "every Cyrillic letter has a glyph";
    const float left = glyphs[0].min.x;
    const float indented = glyphs[11].min.x;
    // A tab stop is four spaces (about 6.4 units each at size 20).
    EXPECT_GT(indented - left, 20.0f);
    // Four spaces come to about 25.6 units. The range leaves room for the different gaps the two
    // first letters have at their left side.
    EXPECT_LT(indented - left, 30.0f);
    EXPECT_LT(glyphs[11].max.y, glyphs[0].min.y) << "the second line is below the first";

    t->text = "one two three four five six seven eight nine ten";
    rt->setSizeDelta({120, 200});
    const auto wrapped = t->lines();
    ASSERT_GT(wrapped.size(), 2u);
    // Equal results mean at most one space, so no more than two words fitted on the first line;
    // with no space both calls return npos.
    EXPECT_EQ(wrapped[0].find(' '), wrapped[0].rfind(' ')) << "breaks at spaces: " << wrapped[0];
    // The 120-unit box reaches from -60 to 60, with half a unit to spare for glyph edges.
    for (const auto& r : t->glyphRects()) EXPECT_LE(r.max.x, 60.5f);
    t->wrap = false;
    EXPECT_EQ(t->lines().size(), 1u);

    t->text = "abcdefghijklmnopqrstuvwxyz";  // a word wider than the line breaks inside
    t->wrap = true;
    EXPECT_GT(t->lines().size(), 1u);
}

TEST_F(Graphics, TextAlignmentAndBadBytes) {
    auto* cv = canvas();
    auto* rt = element("label", cv, {0, 0}, {400, 100});
    auto* t = rt->gameObject().addComponent<Text>();
    t->fontSize = 30;
    t->text = "Mid";
    t->alignment = Text::Alignment::MiddleCenter;
    auto g = t->glyphRects();
    ASSERT_EQ(g.size(), 3u);
    // The middle of the inked width, from the left of the first glyph to the right of the last.
    // The tolerance takes in the blank margins that glyphs carry.
    const float cx = (g.front().min.x + g.back().max.x) / 2;
    EXPECT_NEAR(cx, 0, 3);
    t->alignment = Text::Alignment::LowerRight;
    g = t->glyphRects();
    // The box is 400 x 100 around zero, so its right edge is at 200 and its bottom at -50.
    EXPECT_NEAR(g.back().max.x, 200, 4);
    EXPECT_GT(g.front().min.y, -50.0f - 10);
    // The literal is split because a hex escape takes every hex digit after it: "\xffb" would be
    // read as one escape, swallowing the b.
    t->text = std::string("a\xff") + "b";  // a stray byte shows as one replacement mark
    EXPECT_EQ(t->glyphRects().size(), 3u);
    // Drawn at the screen's pixel size: twice the pixels on a screen twice as big.
    t->text = "M";
    const float h1 = t->glyphRects()[0].max.y - t->glyphRects()[0].min.y;
    eng::Screen::set(2048, 1152);
    // The canvas needs a frame to take up the new screen size before the glyphs are measured
    // again. Rasterising at another pixel size may round the height, hence the tolerance of one
    // unit.
    frame();
    const float h2 = t->glyphRects()[0].max.y - t->glyphRects()[0].min.y;
    EXPECT_NEAR(h1, h2, 1.0f) << "the same size in canvas units";
}

TEST_F(Graphics, FontErrorsNameTheFieldAndBadFilesAreReported) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("gh-ui-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "resources/fonts");
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the loader opens the file.
    std::ofstream(dir / "resources/fonts/Broken.ttf") << "this is not a font";
    const auto oldContent = eng::ContentPaths::content();
    const auto oldAssets = eng::ContentPaths::assets();
    eng::ContentPaths::set(dir, dir / "assets");
    eng::Resources::clearCache();
    eng::log::Capture cap;
    // Each call has its own context, so errors from one name don't add to the next. The field
    // scope has to live through the read, as it puts the field name into the message.
    auto read = [](const char* name) {
        eng::LoadContext ctx("scene.json");
        std::shared_ptr<const eng::Font> f;
        auto scope = ctx.field("font");
        eng::Codec<std::shared_ptr<const eng::Font>>::read(eng::Json(name), f, ctx);
        return std::make_pair(f, ctx.errors());
    };
    // The temporary folder holds only Broken.ttf, so this face has to be found outside it.
    auto [bold, e1] = read("DejaVuSans-Bold");
    EXPECT_TRUE(bold && e1.empty());
    auto [none, e2] = read("NoSuchFace");
    ASSERT_EQ(e2.size(), 1u);
    EXPECT_NE(e2[0].find("field \"font\": no font \"NoSuchFace\""), std::string::npos) << e2[0];
    auto [escape, e3] = read("../../etc/passwd");
    EXPECT_FALSE(escape);
    EXPECT_EQ(e3.size(), 1u);
    // A file that exists but can't be parsed is reported twice: once as a load error for the
    // field, and once in the log with the file and the cause.
    auto [broken, e4] = read("fonts/Broken");
    EXPECT_FALSE(broken);
    EXPECT_EQ(e4.size(), 1u);
    EXPECT_TRUE(cap.contains("fonts/Broken")) << "the loader names the file";
    EXPECT_TRUE(cap.contains("not a TrueType font"));
    eng::ContentPaths::set(oldContent, oldAssets);
    // Drops what was cached from the temporary folder, so later tests load from the restored
    // paths.
    eng::Resources::clearCache();
    std::filesystem::remove_all(dir);
}

TEST_F(Graphics, SpriteFieldLoadsAPictureAndAMissingOneIsALoadError) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("gh-ui-pic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "resources/pics");
    // 2 x 1: red on the left, blue on the right (rows top first, as PNG files keep them).
    const unsigned char px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    // The last argument is the row stride in bytes: 2 pixels of 4 channels make 8.
    ASSERT_TRUE(stbi_write_png((dir / "resources/pics/two.png").c_str(), 2, 1, 4, px, 8));
    const auto oldContent = eng::ContentPaths::content();
    const auto oldAssets = eng::ContentPaths::assets();
    eng::ContentPaths::set(dir, dir / "assets");
    eng::Resources::clearCache();
    auto* cv = canvas();
    auto objects =
        build(R"([{"name": "pic", "components": [{"type": "Image", "sprite": "pics/two"}]}])",
              &cv->transform());
    ASSERT_EQ(objects.size(), 1u);
    const eng::Texture* tex = objects[0]->getComponent<Image>()->texture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->pixels()[0], 255) << "first pixel red";

    // Calls the loader with a context of its own so that the collected errors can be read
    // afterwards.
    eng::LoadContext ctx("scene.json");
    eng::SceneLoader::build(
        eng::Json::parse(
            R"([{"name": "pic", "components": [{"type": "Image", "sprite": "pics/none"}]}])"),
        &cv->transform(), ctx);
    ASSERT_EQ(ctx.errors().size(), 1u);
    // The message gives the object's path from the canvas down, then the component and the field,
    // enough to find the entry in a scene file.
    EXPECT_NE(ctx.errors()[0].find("object \"Canvas/pic\", component Image, field \"sprite\""),
              std::string::npos)
        << ctx.errors()[0];
    eng::ContentPaths::set(oldContent, oldAssets);
    eng::Resources::clearCache();
    std::filesystem::remove_all(dir);
}
