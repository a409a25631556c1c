/*
 * Puts scripted fingers on the stick and compares the resulting vector with what the interface
 * hands to the hero. drag() works in units of the stick's radius, so the expected values do not
 * depend on the screen's size. Further tests hide and reset the HUD while a finger is held, and
 * change its opacity. WideJoystick repeats the measurement on a wide screen, taking its points
 * from the drawn ring and not from the stick's own conversion.
 */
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
        // Finger 5 is still down on return, so a caller has to release it before dragging again.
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
        // The small allowance covers rounding when a vector is scaled to length one.
        EXPECT_LE(glm::length(v), 1.0f + 1e-5f);
        // What the hero reads.
        EXPECT_EQ(ui->getInputVector(), v);
        // The knob follows, limited by handleLimit.
        const eng::Vec2 knob = joystick().handle->anchoredPosition;
        // Half-way to the right, 0.5 * 100 puts the knob at 50 times handleLimit.
        EXPECT_NEAR(knob.x, v.x * 100 * joystick().handleLimit, 0.01);
        eng::Input::scripted().release(5);
        frames(2);
        EXPECT_EQ(joystick().inputVector, eng::Vec2(0.0f));
        EXPECT_EQ(joystick().handle->anchoredPosition, eng::Vec2(0.0f));
    }
}

TEST_F(Joystick, AHiddenHudDeactivatesTheStickWhichIgnoresFingersAndReportsZero) {
    drag({0.5f, 0.5f});
    // Finger 5 is still held here, and no frame runs before the checks, so hiding has to reset the
    // stick by itself.
    ui->hideGameControl();
    EXPECT_FALSE(joystick().isActive);
    EXPECT_EQ(ui->getInputVector(), eng::Vec2(0.0f)) << "hiding resets a held stick";
    eng::Input::scripted().release(5);
    frames(1);
    // The handlers themselves ignore a deactivated stick, whatever reaches them.
    eng::PointerEventData e;
    // A point that would give 0.8 on an active stick; the handlers are called directly, past any
    // check of what lies under the finger.
    e.position = joystick().screenPointFor({0.8f, 0.0f});
    joystick().onPointerDown(e);
    joystick().onDrag(e);
    EXPECT_EQ(joystick().inputVector, eng::Vec2(0.0f));
    EXPECT_FALSE(joystick().handle->gameObject().getComponent<eng::Image>()->enabled());

    ui->showGameControl();
    frames(2);
    EXPECT_TRUE(joystick().isActive);
    // Works like a first press, because finger 5 was lifted while the stick was hidden.
    EXPECT_NEAR(drag({0.8f, 0.0f}).x, 0.8f, 1e-3);
}

TEST_F(Joystick, TheResetOfARespawnDropsTheVector) {
    drag({0.0f, 1.0f});
    EXPECT_NEAR(ui->getInputVector().y, 1.0f, 1e-3);
    // The finger stays down, so the zero comes from the reset and not from lifting it.
    ui->resetJoystick();
    EXPECT_EQ(ui->getInputVector(), eng::Vec2(0.0f));
}

}  // namespace

namespace {

TEST_F(Joystick, TheStickAndTheHandSlotTakeThePlayersHudOpacity) {
    auto opacity = [](const eng::Ref<eng::GameObject>& go) {
        const auto* g = go->getComponent<eng::CanvasGroup>();
        // An object without a CanvasGroup is drawn fully opaque, which equals an alpha of 1.
        return g ? g->alpha : 1.0f;
    };
    auto* look = control->gameObject().getComponent<gh::transparentControlScript>();
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(opacity(look->stickBackHugGo), 1.0f);
    // The settings menu changes it while the HUD is up.
    gh::GameSettings::Instance->setAlphaHud(0.4f);
    // No frame is run after the change, so the new value has to reach all three objects within the
    // call.
    for (const auto* r : {&look->stickBackHugGo, &look->stickHandleHugGo, &look->inHandHudGo})
        EXPECT_FLOAT_EQ(opacity(*r), 0.4f);
    EXPECT_FLOAT_EQ(look->hud, 0.4f);
}

}  // namespace

namespace {

// A wide phone: the canvas scales between its width and height, not by the reference factor.
class WideJoystick : public hud::HudWorld {
  protected:
    void SetUp() override {
        HudWorld::SetUp();
        // Set after the headless game is made and before the interface is, so the canvas is laid
        // out for this size from the start.
        eng::Screen::set(2340, 1080);
        startPlay();
        giveControl();
    }
    void TearDown() override {
        // The screen size is shared by all tests, so it is put back for those that follow.
        eng::Screen::set(1024, 576);
        HudWorld::TearDown();
    }
};

TEST_F(WideJoystick, FullDeflectionIsAtTheDrawnRingAndOnlyTheRingTakesFingers) {
    const eng::RectTransform* ring = joystick().background1.get();
    ASSERT_NE(ring, nullptr);
    const eng::Rect r = ring->rect();
    const eng::Vec2 centre = ring->localToScreen(r.center());
    // The middle of the right side, so edge - centre is one radius pointing along x.
    const eng::Vec2 edge = ring->localToScreen({r.max.x, r.center().y});
    const float radius = glm::length(edge - centre);
    ASSERT_GT(radius, 150.0f) << "the canvas is scaled up on this screen";

    auto& in = eng::Input::scripted();
    in.press(5, centre);
    // Ends with 0.25 after 1.0, so the vector must also shrink when the finger comes back.
    for (const float f : {0.5f, 1.0f, 0.25f}) {
        in.move(5, centre + (edge - centre) * f);
        frames(2);
        EXPECT_NEAR(joystick().inputVector.x, f, 0.01f) << "at " << f << " of the drawn ring";
    }
    in.release(5);
    frames(2);

    // The touch area is the ring and a small margin, not the square around it.
    const auto* area = joystick().gameObject().getComponent<eng::Image>();
    ASSERT_NE(area, nullptr);
    const eng::Vec2 diagonal = glm::normalize(eng::Vec2(1, 1));
    EXPECT_TRUE(area->raycast(centre + diagonal * radius * 1.1f)) << "just outside the ring";
    // Along the diagonal 1.35 radii are about 0.95 in x and in y, which is inside the square but
    // outside the ring. A test against the rectangle alone would accept this point.
    EXPECT_FALSE(area->raycast(centre + diagonal * radius * 1.35f)) << "in the square's corner";
    EXPECT_FALSE(area->raycast(centre + eng::Vec2(radius * 1.35f, 0)));
}

}  // namespace
