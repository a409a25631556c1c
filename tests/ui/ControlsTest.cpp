/*
 * Checks the slider, toggle and button by driving simulated touches through the UI and looking at
 * what the controls tell their listeners. The slider and toggle are built from scene JSON, whose
 * bindings name operations of a Settings component that only records what it gets; the button test
 * makes its own in code. Each press, move or release is followed by frame() before its result is
 * read. The last test feeds in faulty JSON and compares the first load error.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using eng::Vec2;

namespace {

// Receives control values through scene bindings.
struct Settings : eng::Component {
    // One entry per call, so the tests can see how often a value was sent as well as what it was.
    std::vector<float> volumes;
    std::vector<bool> mutes;
    int fixed = 0;
    void setVolume(float v) { volumes.push_back(v); }
    void setMuted(bool m) { mutes.push_back(m); }
    void setFixed(int n) { fixed = n; }
};

struct Controls : test::UiFixture {
    // The JSON names the component and its operations as text, so they are registered before a
    // test builds anything.
    static void SetUpTestSuite() {
        UiFixture::SetUpTestSuite();
        eng::TypeRegistry::instance()
            .component<Settings>("Settings")
            .op("setVolume", &Settings::setVolume)
            .op("setMuted", &Settings::setMuted)
            .op("setFixed", &Settings::setFixed);
    }
    eng::Canvas* cv = nullptr;
    Controls() { cv = canvas(); }
};

// The slider has two bindings: the first passes its value on, the second carries an arg and sends
// 7 whatever the value. Names starting with # refer to an object's id.
const char* kControls = R"([
  {"name": "Settings", "id": "settings", "components": [{"type": "Settings"}]},
  {"name": "Volume", "id": "volume", "components": [
     {"type": "RectTransform", "sizeDelta": [200, 20]},
     {"type": "Image"},
     {"type": "Slider", "value": 0.5, "fillRect": "#fill", "handleRect": "#handle",
      "onValueChanged": [{"target": "#settings", "component": "Settings", "op": "setVolume"},
                         {"target": "#settings", "component": "Settings", "op": "setFixed", "arg": 7}]}],
   "children": [
     {"name": "Fill", "id": "fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
     {"name": "Handle Area", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                                              "anchorMax": [1, 1], "sizeDelta": [-20, 0]}],
      "children": [{"name": "Handle", "id": "handle",
                    "components": [{"type": "RectTransform", "sizeDelta": [20, 0]}, {"type": "Image"}]}]}]},
  {"name": "Mute", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [40, 40]},
     {"type": "Image"},
     {"type": "Toggle", "isOn": false, "graphic": "#check",
      "onValueChanged": [{"target": "#settings", "component": "Settings", "op": "setMuted"}]}],
   "children": [{"name": "Check", "id": "check", "components": [{"type": "Image"}]}]}
])";

}  // namespace

TEST_F(Controls, SliderFollowsTheFingerAndPassesItsValue) {
    build(kControls, &cv->transform());
    frame();
    auto* slider = eng::GameObject::find("Canvas/Volume")->getComponent<eng::Slider>();
    auto* settings = eng::GameObject::find("Canvas/Settings")->getComponent<Settings>();
    auto* fill = eng::GameObject::find("Canvas/Volume/Fill")->getComponent<eng::RectTransform>();
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
    // The handle area spans x 422..602 on screen (a 10-unit margin each side).
    in().press(1, {422 + 180 * 0.75f, 288});
    frame();
    // The touch is at 422 + 135 = 557, three quarters along the handle area.
    EXPECT_NEAR(slider->value, 0.75f, 1e-4);
    in().move(1, {700, 300});  // past the end: clamped
    frame();
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    in().release(1);
    frame();
    // One call for the press and one for the drag; letting go sends none.
    ASSERT_EQ(settings->volumes.size(), 2u);
    EXPECT_NEAR(settings->volumes[0], 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(settings->volumes[1], 1.0f);
    EXPECT_EQ(settings->fixed, 7) << "an entry with an arg is a plain call";
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);

    // With whole numbers 3.4 becomes 3 and is sent as the third volume; the 5 set without notify
    // leaves the list at three.
    slider->wholeNumbers = true;
    slider->maxValue = 10;
    slider->setValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value, 3.0f);
    slider->setValueWithoutNotify(5);
    EXPECT_EQ(settings->volumes.size(), 3u);
    // A press on the handle keeps the grab point: the value does not jump.
    const Vec2 handle = centre(
        eng::GameObject::find("Canvas/Volume/Handle Area/Handle")->getComponent<eng::Image>());
    in().press(2, handle + Vec2(6, 0));
    frame();
    EXPECT_FLOAT_EQ(slider->value, 5.0f);
    in().release(2);
    frame();
}

// The mark is the toggle's graphic: its image is switched on and off with isOn, which starts
// false. The mutes list holds the new state after each tap, in order.
TEST_F(Controls, ToggleFlipsAndShowsItsMark) {
    build(kControls, &cv->transform());
    frame();
    auto* toggle = eng::GameObject::find("Canvas/Mute")->getComponent<eng::Toggle>();
    auto* check = eng::GameObject::find("Canvas/Mute/Check")->getComponent<eng::Image>();
    auto* settings = eng::GameObject::find("Canvas/Settings")->getComponent<Settings>();
    EXPECT_FALSE(check->enabled());
    tap(centre(toggle));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->enabled());
    tap(centre(toggle));
    EXPECT_EQ(settings->mutes, (std::vector<bool>{true, false}));
}

TEST_F(Controls, ButtonClicksOnlyWhileInteractableAndTintsWhilePressed) {
    auto* rt = element("b", cv, {0, 0}, {100, 40});
    auto* img = rt->gameObject().addComponent<eng::Image>();
    auto* button = rt->gameObject().addComponent<eng::Button>();
    int clicks = 0;
    button->onClick.addListener(eng::Delegate<>::fromFunction([&] { ++clicks; }));
    // The button is centred at 512, 288 and spans x 462 to 562, so 512 is on it and 900 is off it.
    in().press(1, {512, 288});
    frame();
    EXPECT_EQ(img->tint(), button->pressedColor);
    in().move(1, {900, 288});
    frame();
    EXPECT_EQ(img->tint(), button->normalColor) << "not over it: releasing would not click";
    // Coming back onto the button before letting go still makes a click.
    in().move(1, {512, 288});
    frame();
    in().release(1);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->color, eng::Color(1.0f)) << "the tint leaves the colour alone";
    img->color.w = 0;  // invisible, still pressable
    tap({512, 288});
    EXPECT_EQ(clicks, 2);

    button->interactable = false;
    frame();
    EXPECT_EQ(img->tint(), button->disabledColor);
    tap({512, 288});
    // A press() from code is held back by interactable just as a tap is.
    button->press();
    EXPECT_EQ(clicks, 2);
    // The button's own flag is set again first, so the group alone must be what stops the tap.
    button->interactable = true;
    cv->gameObject().addComponent<eng::CanvasGroup>()->interactable = false;
    tap({512, 288});
    EXPECT_EQ(clicks, 2) << "a group can switch off every control under it";
}

TEST_F(Controls, BadBindingsAreLoadErrors) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The first two cases name a target that none of the snippets contains, yet the first error
    // must be about the operation.
    const Case cases[] = {
        {R"([{"name": "s", "components": [{"type": "Slider", "onValueChanged": [
             {"target": "#x", "component": "Settings", "op": "setMuted"}]}]}])",
         "takes a bool, but this callback passes a float"},
        {R"([{"name": "b", "components": [{"type": "Button", "onClick": [
             {"target": "#x", "component": "Settings", "op": "setVolum"}]}]}])",
         "has no operation \"setVolum\""},
        {R"([{"name": "t", "components": [{"type": "Text", "alignment": "centre"}]}])",
         "\"centre\" is not a Text.Alignment"},
        {R"([{"name": "t", "components": [{"type": "Text", "font": "Comic"}]}])",
         "no font \"Comic\""},
    };
    for (const Case& c : cases) {
        eng::LoadContext ctx("bad.json");
        eng::World::ActivationHold hold(world);
        eng::SceneLoader::build(eng::Json::parse(c.json), &cv->transform(), ctx);
        // Errors are read only after the deferred step, so a fault found while building or in that
        // step counts alike.
        ctx.runDeferred();
        ASSERT_FALSE(ctx.errors().empty()) << c.json;
        EXPECT_NE(ctx.errors()[0].find(c.message), std::string::npos) << ctx.errors()[0];
    }
}
