// One layout a frame, of what is shown: hidden parts catch up when they are shown.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace {

struct LayoutOnce : test::UiFixture {};

TEST_F(LayoutOnce, HiddenPartsWaitAndAreRightTheMomentTheyShow) {
    auto* cv = canvas();
    auto* box = element("box", cv, {0, 0}, {200, 100});
    // Stretched children follow the box's size.
    auto* off = element("off", box, {0, 0}, {0, 0}, eng::Vec2(0), eng::Vec2(1));
    auto* faded = element("faded", box, {0, 0}, {0, 0}, eng::Vec2(0), eng::Vec2(1));
    auto* group = faded->gameObject().addComponent<eng::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    auto* inner = element("inner", faded, {0, 0}, {0, 0}, eng::Vec2(0), eng::Vec2(1));
    off->gameObject().setActive(false);
    frame();

    box->sizeDelta = {300, 150};  // an animation writes the field
    frame();
    EXPECT_EQ(box->size(), eng::Vec2(300, 150));
    EXPECT_EQ(off->size(), eng::Vec2(200, 100)) << "an inactive part waits";
    EXPECT_EQ(inner->size(), eng::Vec2(200, 100)) << "a faded-out panel waits";

    off->gameObject().setActive(true);
    EXPECT_EQ(off->size(), eng::Vec2(300, 150)) << "shown: right at once";
    group->alpha = 0.2f;
    frame();
    EXPECT_EQ(inner->size(), eng::Vec2(300, 150)) << "fading in: right when first drawn";
}

TEST_F(LayoutOnce, APanelThatTakesPressesIsLaidOutWhileInvisible) {
    auto* cv = canvas();
    auto* box = element("box", cv, {0, 0}, {200, 100});
    auto* area = element("area", box, {0, 0}, {0, 0}, eng::Vec2(0), eng::Vec2(1));
    auto* group = area->gameObject().addComponent<eng::CanvasGroup>();
    group->alpha = 0;  // an invisible touch area still takes presses
    frame();
    box->sizeDelta = {400, 100};
    frame();
    EXPECT_EQ(area->size(), eng::Vec2(400, 100));
}

}  // namespace
