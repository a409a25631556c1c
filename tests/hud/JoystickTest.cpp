#include "HudFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/interaction/transparentControlScript.h"

namespace {

class Joystick : public hud::HudWorld {
  protected:
    void SetUp() override {
        HudWorld::SetUp();
        startPlay();
        giveControl();
    }
    // Drags a finger from the stick's centre by `offset` times the base's radius.
    eng::Vec2 drag(eng::Vec2 offset) {
        auto& in = eng::Input::scripted();
        in.press(5, joystick().screenPointFor(eng::Vec2(0.0f)));
        in.move(5, joystick().screenPointFor(offset));
        frames(2);
        return joystick().inputVector;
    }
};

TEST_F(Joystick, AFingerDraggedOverTheStickGivesItsVectorAndLiftingItGivesZero) {
    struct Case {
        eng::Vec2 offset;
        eng::Vec2 expected;
    };
    const Case cases[] = {
        {{0.5f, 0.0f}, {0.5f, 0.0f}},     // half-way
        {{0.0f, -0.3f}, {0.0f, -0.3f}},   // down
        {{6.0f, 8.0f}, {0.6f, 0.8f}},     // far outside: a unit vector
        {{-40.0f, 0.0f}, {-1.0f, 0.0f}},  // far to the left
    };
    for (const Case& c : cases) {
        const eng::Vec2 v = drag(c.offset);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(glm::length(v), 1.0f + 1e-5f);
        // What the hero reads.
        EXPECT_EQ(ui->getInputVector(), v);
        // The knob follows, limited by handleLimit.
        const eng::Vec2 knob = joystick().handle->anchoredPosition;
        EXPECT_NEAR(knob.x, v.x * 100 * joystick().handleLimit, 0.01);
        eng::Input::scripted().release(5);
        frames(2);
        EXPECT_EQ(joystick().inputVector, eng::Vec2(0.0f));
        EXPECT_EQ(joystick().handle->anchoredPosition, eng::Vec2(0.0f));
    }
}

TEST_F(Joystick, AHiddenHudDeactivatesTheStickWhichIgnoresFingersAndReportsZero) {
    drag({0.5f, 0.5f});
    ui->hideGameControl();
    EXPECT_FALSE(joystick().isActive);
    EXPECT_EQ(ui->getInputVector(), eng::Vec2(0.0f)) << "hiding resets a held stick";
    eng::Input::scripted().release(5);
    frames(1);
    // The handlers themselves ignore a deactivated stick, whatever reaches them.
    eng::PointerEventData e;
    e.position = joystick().screenPointFor({0.8f, 0.0f});
    joystick().onPointerDown(e);
    joystick().onDrag(e);
    EXPECT_EQ(joystick().inputVector, eng::Vec2(0.0f));
    EXPECT_FALSE(joystick().handle->gameObject().getComponent<eng::Image>()->enabled());

    ui->showGameControl();
    frames(2);
    EXPECT_TRUE(joystick().isActive);
    EXPECT_NEAR(drag({0.8f, 0.0f}).x, 0.8f, 1e-3);
}

TEST_F(Joystick, TheResetOfARespawnDropsTheVector) {
    drag({0.0f, 1.0f});
    EXPECT_NEAR(ui->getInputVector().y, 1.0f, 1e-3);
    ui->resetJoystick();
    EXPECT_EQ(ui->getInputVector(), eng::Vec2(0.0f));
}

}  // namespace

namespace {

TEST_F(Joystick, TheStickAndTheHandSlotTakeThePlayersHudOpacity) {
    auto opacity = [](const eng::Ref<eng::GameObject>& go) {
        const auto* g = go->getComponent<eng::CanvasGroup>();
        return g ? g->alpha : 1.0f;
    };
    auto* look = control->gameObject().getComponent<gh::transparentControlScript>();
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(opacity(look->stickBackHugGo), 1.0f);
    // The settings menu changes it while the HUD is up.
    gh::GameSettings::Instance->setAlphaHud(0.4f);
    for (const auto* r : {&look->stickBackHugGo, &look->stickHandleHugGo, &look->inHandHudGo})
        EXPECT_FLOAT_EQ(opacity(*r), 0.4f);
    EXPECT_FLOAT_EQ(look->hud, 0.4f);
}

}  // namespace
