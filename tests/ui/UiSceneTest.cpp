/*
 * Runs one scene through its stages in a single world: load, layout, drawing, a click and the
 * animation that follows. The stages depend on their order, since the click that changes the label
 * also starts the notice's fade, which the later frames then finish. The slider is checked last
 * and should still hold its own value after all of that.
 */
#include <gtest/gtest.h>

#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

// The test scene as the game runs it headless: every engine module started, the scene loaded
// from content, the button pressed through scripted input.
TEST(UiScene, HeadlessSceneLaysOutDrawsAndClicks) {
    static bool registered = [] {
        eng::registerEngineTypes();
        return true;
    }();
    (void)registered;
    eng::Screen::set(1024, 576);
    eng::World world;
    eng::AppOptions options;
    options.headless = true;
    eng::addEngineSystems(world, options);
    // ASSERT stops the test on a failed load, because the lookups below use what they find without
    // a null check.
    ASSERT_TRUE(eng::SceneManager::instance().loadNow("UiTest"));
    world.frame(1.0 / 60);

    auto* radial =
        eng::GameObject::find("Canvas/RadialFrame/RadialImage")->getComponent<eng::Image>();
    EXPECT_EQ(radial->fillMethod, eng::Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(radial->fillAmount, 0.5f);
    auto* label = eng::GameObject::find("Canvas/Label")->getComponent<eng::Text>();
    const auto lines = label->lines();
    // The size must be certain before lines[1] is read, hence ASSERT here and EXPECT for the
    // independent checks.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].front(), '\t');
    eng::UiDrawList drawn;
    world.system<eng::UiSystem>()->draw(drawn);
    EXPECT_GT(drawn.vertices().size(), 100u);
    EXPECT_GE(drawn.batches().size(), 3u) << "colour, glyphs, colour again";

    auto* button = eng::GameObject::find("Canvas/Button");
    auto* rt = button->getComponent<eng::RectTransform>();
    const eng::Vec2 c = rt->localToScreen(rt->rect().center());
    // The finger goes down in one frame and up in the next, aimed at the button's centre in screen
    // coordinates.
    eng::Input::scripted().press(1, c);
    world.frame(1.0 / 60);
    eng::Input::scripted().release(1);
    world.frame(1.0 / 60);
    EXPECT_EQ(label->text, "Кнопка нажата!\n\tButton pressed");
    // The same click plays the notice's show state from its content controller.
    auto* notice = eng::GameObject::find("Canvas/Notice")->getComponent<eng::CanvasGroup>();
    EXPECT_LT(notice->alpha, 0.5f);
    // Thirty frames are half a second of world time, within which the fade must reach full alpha.
    for (int i = 0; i < 30; ++i) world.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(notice->alpha, 1.0f);
    EXPECT_TRUE(notice->blocksRaycasts);
    auto* ring = eng::GameObject::find("Canvas/Badge/Ring")->getComponent<eng::Image>();
    EXPECT_GT(ring->fillAmount, 0.0f) << "the badge's looping clip runs";
    EXPECT_NEAR(eng::GameObject::find("Canvas/Slider")->getComponent<eng::Slider>()->value, 0.3f,
                1e-6);
}
