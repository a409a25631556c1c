/*
 * Checks how rectangles follow anchors, screen size and transforms, and that hit tests agree with
 * where they end up. Each test builds elements under a canvas, runs a frame where layout has to
 * catch up, and compares canvas units with screen pixels. With the canvas scale s, a distance of d
 * units is d * s pixels.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"

using eng::Vec2;
using eng::Vec3;

namespace {

struct Layout : test::UiFixture {};

Vec2 screenPos(const eng::RectTransform* rt) {
    return Vec2(rt->transform().position());
}

}  // namespace

TEST_F(Layout, AnchorsFollowTheScreenAtOtherSizes) {
    struct Case {
        int w, h;
        float match;
        float scale;
        Vec2 canvas;
    };
    // The scale is measured against 1024 x 576. For 2340 x 1080 matched to the height it is 1080 /
    // 576 = 1.875, and the canvas becomes 2340 / 1.875 = 1248 units wide.
    const Case cases[] = {
        {1024, 576, 0.5f, 1.0f, {1024, 576}},    {2048, 1152, 0.5f, 2.0f, {1024, 576}},
        {1024, 768, 0.0f, 1.0f, {1024, 768}},     // 4:3, matching the width
        {1024, 768, 1.0f, 4.0f / 3, {768, 576}},  // 4:3, matching the height
        {2340, 1080, 1.0f, 1.875f, {1248, 576}},  // a tall phone held sideways
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        eng::Screen::set(c.w, c.h);
        auto* cv = canvas(c.match);
        // Top-right corner, 50 x 30 units in; a panel stretched with a 10-unit margin.
        auto* corner = element("corner", cv, {-50, -30}, {100, 40}, {1, 1}, {1, 1}, {1, 1});
        // With anchors at both corners the size is relative to the parent: -20 leaves 10 units on
        // each side.
        auto* panel = element("panel", cv, {0, 0}, {-20, -20}, {0, 0}, {1, 1});
        auto* inner = element("inner", panel, {0, 0}, {10, 10}, {0, 0}, {0, 0}, {0, 0});
        frame();
        EXPECT_NEAR(cv->currentScale(), c.scale, 1e-4);
        EXPECT_NEAR(cv->rectTransform().size().x, c.canvas.x, 1e-2);
        EXPECT_NEAR(cv->rectTransform().size().y, c.canvas.y, 1e-2);
        const Vec2 cornerAt = screenPos(corner);
        EXPECT_NEAR(cornerAt.x, c.w - 50 * c.scale, 1e-2);
        EXPECT_NEAR(cornerAt.y, c.h - 30 * c.scale, 1e-2);
        EXPECT_NEAR(panel->size().x, c.canvas.x - 20, 1e-2);
        EXPECT_NEAR(screenPos(inner).x, 10 * c.scale, 1e-2) << "bottom-left of the margin";
        EXPECT_NEAR(screenPos(inner).y, 10 * c.scale, 1e-2);
        // With its pivot at the top right, the element ends 50 units from the screen's right edge:
        // 60 units in is inside, 40 is past the edge.
        EXPECT_TRUE(corner->containsScreenPoint({c.w - 60 * c.scale, c.h - 35 * c.scale}));
        EXPECT_FALSE(corner->containsScreenPoint({c.w - 40 * c.scale, c.h - 35 * c.scale}));
        world.destroy(&cv->gameObject());
        frame();
    }
}

TEST_F(Layout, MovingTheTransformMovesTheAnchoredPosition) {
    auto* cv = canvas();
    auto* a = element("a", cv, {100, 50}, {40, 40});
    EXPECT_EQ(screenPos(a), Vec2(512 + 100, 288 + 50));
    a->transform().setLocalPosition(Vec3(110, 40, 5));
    frame();
    // The frame carries the moved Transform back into the anchored position instead of overwriting
    // the move.
    EXPECT_EQ(a->anchoredPosition, Vec2(110, 40));
    EXPECT_EQ(a->transform().localPosition().z, 5.0f) << "depth is the Transform's own";
    eng::Screen::set(2048, 1152);
    frame();
    // At scale 2 the centre is (1024, 576) and the offset (110, 40) becomes (220, 80).
    EXPECT_EQ(screenPos(a), Vec2(1024 + 220, 576 + 80));

    // Instantiated at a place: the place wins over the template's anchored position.
    auto* go = world.createGameObject("b", &cv->transform());
    // Has to come before the RectTransform is added, which takes its anchored position from the
    // Transform.
    go->transform().setLocalPosition(Vec3(-30, 20, 0));
    auto* b = go->addComponent<eng::RectTransform>();
    EXPECT_EQ(b->anchoredPosition, Vec2(-30, 20));
}

TEST_F(Layout, TurnedElementsHitTestInTheirOwnPlane) {
    auto* cv = canvas();
    auto* a = element("a", cv, {0, 0}, {200, 20});
    a->transform().setLocalEulerAngles(Vec3(0, 0, 90));  // now 20 wide, 200 tall
    // Half the turned height is 100, so 90 up hits; half the turned width is 10, so 90 sideways
    // misses.
    EXPECT_TRUE(a->containsScreenPoint({512, 288 + 90}));
    EXPECT_FALSE(a->containsScreenPoint({512 + 90, 288}));
    // cos 60 is 0.5, so the half width shrinks from 100 to 50, between the two points tested.
    a->transform().setLocalEulerAngles(Vec3(0, 60, 0));  // a coin half turned: 100 wide
    EXPECT_TRUE(a->containsScreenPoint({512 + 45, 288}));
    EXPECT_FALSE(a->containsScreenPoint({512 + 55, 288}));
    a->transform().setLocalEulerAngles(Vec3(0, 90, 0));  // edge-on
    // Seen from the side the element has no width, so even one pixel off its centre misses.
    EXPECT_FALSE(a->containsScreenPoint({512 + 1, 288}));
}
