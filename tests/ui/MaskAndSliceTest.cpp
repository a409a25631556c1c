// Rectangular masks and nine-slice images.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

using eng::Image;
using eng::Vec2;

namespace {

struct MaskAndSlice : test::UiFixture {
    // Bounds and covered area of everything the interface drew this frame.
    struct Drawn {
        float area = 0;
        Vec2 min{1e9f}, max{-1e9f};
    };
    // Lays out and draws the whole interface rather than one graphic, so masks above an element in
    // the tree take part. Each call fills a fresh list, and the area counts overlapping triangles
    // more than once.
    Drawn drawn() {
        eng::UiDrawList list;
        ui().layoutAll();
        ui().draw(list);
        Drawn d;
        const auto& v = list.vertices();
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
            d.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        for (const auto& x : v) {
            d.min = glm::min(d.min, x.position);
            d.max = glm::max(d.max, x.position);
        }
        return d;
    }
};

TEST_F(MaskAndSlice, AMaskCutsDrawingAndPressesToItsFrameAndMasksNest) {
    auto* cv = canvas();
    // A 200 x 40 frame at the screen centre with a bar four times its width inside.
    auto* frameRt = element("frame", cv, {0, 0}, {200, 40});
    frameRt->gameObject().addComponent<eng::RectMask>();
    // The bar's centre is 300 right of the frame's, so it spans -100 to 700 and fills the frame,
    // which spans -100 to 100. The visible part is thus exactly 200 x 40.
    auto* bar = element("bar", frameRt, {300, 0}, {800, 40});
    bar->gameObject().addComponent<Image>();
    auto* button = bar->gameObject().addComponent<eng::Button>();
    struct Counter {
        int n = 0;
        void on() { ++n; }
    } counter;
    button->onClick.addListener(eng::Delegate<>::bind<&Counter::on>(&counter));
    frame();
    const Drawn d = drawn();
    EXPECT_NEAR(d.min.x, 512 - 100, 0.01f);
    EXPECT_NEAR(d.max.x, 512 + 100, 0.01f);
    EXPECT_NEAR(d.area, 200 * 40, 1.0f) << "only the part inside the frame";

    // A press on the bar outside the frame is nobody's; inside it is the bar's.
    for (Vec2 at : {Vec2(512 + 300, 288), Vec2(512 + 50, 288)}) {
        eng::Input::scripted().press(1, at);
        eng::Input::scripted().release(1);
        frame(2);
    }
    EXPECT_EQ(counter.n, 1);

    // A mask inside a mask leaves only their overlap.
    auto* inner = element("inner", bar, {-300 - 80, 0}, {100, 40});
    inner->gameObject().addComponent<eng::RectMask>();
    // Taller than the masks on purpose: its 100 units have to be cut to 40.
    auto* dot = element("dot", inner, {0, 0}, {100, 100});
    dot->gameObject().addComponent<Image>();
    // The bar would fill the whole frame and hide the result for the dot. Only its image is
    // switched off, so its children still draw.
    bar->gameObject().getComponent<Image>()->setEnabled(false);
    frame();
    const Drawn nested = drawn();
    EXPECT_NEAR(nested.min.x, 512 - 100, 0.01f);
    EXPECT_NEAR(nested.max.x, 512 - 30, 0.01f);
    EXPECT_NEAR(nested.area, 70 * 40, 1.0f);
}

TEST_F(MaskAndSlice, ASlicedImageKeepsItsBordersAndStretchesOnlyTheMiddle) {
    auto* cv = canvas();
    cv->scaleMode = eng::Canvas::ScaleMode::ConstantPixelSize;
    // Applies the new scale mode at once, before the panel is created under the canvas.
    cv->layoutRoot();
    auto* rt = element("panel", cv, {0, 0}, {200, 100});
    auto* img = rt->gameObject().addComponent<Image>();
    img->setTexture(eng::Texture::fromPixels(32, 32, nullptr, "frame"));
    img->type = Image::Type::Sliced;
    img->border = eng::Vec4(8, 8, 8, 8);
    frame();
    eng::UiDrawList list;
    img->populate(list, 1.0f);
    // Nine cells of two triangles, three vertices each: 54.
    ASSERT_EQ(list.vertices().size(), 9u * 6u);
    // The bottom-left corner: 8 x 8 units with the picture's first quarter.
    const auto& v = list.vertices();
    Vec2 pmin(1e9f), pmax(-1e9f), umax(-1e9f);
    // Relies on the bottom-left cell being written first, as the first six vertices.
    for (int i = 0; i < 6; ++i) {
        pmin = glm::min(pmin, v[i].position);
        pmax = glm::max(pmax, v[i].position);
        umax = glm::max(umax, v[i].uv);
    }
    EXPECT_NEAR(pmax.x - pmin.x, 8, 0.01f);
    EXPECT_NEAR(pmax.y - pmin.y, 8, 0.01f);
    // The border takes 8 of the texture's 32 pixels, and 8 / 32 = 0.25.
    EXPECT_NEAR(umax.x, 0.25f, 1e-4f);
    EXPECT_NEAR(umax.y, 0.25f, 1e-4f);

    // Smaller than its borders, the corners shrink together and nothing overlaps.
    rt->setSizeDelta({10, 10});
    frame();
    list.clear();
    img->populate(list, 1.0f);
    float area = 0;
    for (std::size_t i = 0; i + 2 < list.vertices().size(); i += 3) {
        const Vec2 a = list.vertices()[i].position, b = list.vertices()[i + 1].position,
                   c = list.vertices()[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    // The full 10 x 10 square. Four unshrunk 8 x 8 corners alone would add up to 256, so overlap
    // would show here.
    EXPECT_NEAR(area, 100, 0.5f);
}

}  // namespace
