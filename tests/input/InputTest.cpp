/*
 * Checks that raw input comes out as one snapshot per frame of touches, axes and buttons. Input
 * arrives either through the scripted interface or as SDL events built by the helpers; a test
 * sends it, runs a frame and then reads Input. Mouse buttons, screen fingers and scripted presses
 * all end up as the same Touch records, while keys, the stick and scripted holds feed the same
 * axes and the "use" button. The screen is fixed at 1000 by 500, which the expected positions
 * depend on.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "support/Recorder.h"

using eng::Input;
using eng::Touch;
using eng::TouchPhase;
using eng::Vec2;

namespace {

struct InputFixture : ::testing::Test {
    eng::World world;
    void SetUp() override { eng::Screen::set(1000, 500); }
    void frame() { world.frame(1.0 / 60); }
    // Asking for the scripted input also makes the input system, which is why tests that send just
    // SDL events call Input::scripted() first and drop the result.
    eng::ScriptedInput& in() { return Input::scripted(); }
};

// Positions are SDL's, with y counted down from the top. Passing SDL_TOUCH_MOUSEID as `which`
// marks the event as the mouse copy SDL makes of a touch.
SDL_Event mouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event key(bool down, SDL_Scancode s) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = s;
    return e;
}

// x and y are fractions of the window from its top left corner, not pixels. All fingers share one
// touch device, so the finger id alone tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST_F(InputFixture, BeganDragAndReleaseArriveWithPhasesAndDeltas) {
    in().press(3, {100, 200});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::getTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vec2(100, 200));
    EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

    in().move(3, {110, 190});
    in().move(3, {130, 180});  // moves within one frame add up to one delta
    frame();
    t = Input::getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // From (100, 200) the steps (10, -10) and (20, -10) sum to (30, -20).
    EXPECT_EQ(t.deltaPosition, Vec2(30, -20));

    frame();
    t = Input::getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

    in().move(3, {140, 180});
    // Released in the same frame as a move: the Ended touch still carries that move, 140 - 130 =
    // 10, so the end of a drag is not lost.
    in().release(3);
    frame();
    t = Input::getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, Vec2(140, 180));
    EXPECT_EQ(t.deltaPosition, Vec2(10, 0));

    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFixture, TapWithinOneFrameIsStillSeenAsBeganThenEnded) {
    // Each change of a finger takes a frame of its own. Three events queued before the first frame
    // come out over three frames, and the fourth finds the finger still held.
    in().press(0, {5, 5});
    in().release(0);
    in().press(0, {9, 9});  // a second tap of the same finger waits its turn as well
    std::vector<TouchPhase> seen;
    for (int i = 0; i < 4; ++i) {
        frame();
        // A frame without a touch is recorded as Stationary too, so the position check after the
        // loop is what shows that the finger is still down.
        seen.push_back(Input::touchCount() ? Input::getTouch(0).phase : TouchPhase::Stationary);
    }
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended,
                                             TouchPhase::Began, TouchPhase::Stationary}));
    EXPECT_EQ(Input::getTouch(0).position, Vec2(9, 9));
}

TEST_F(InputFixture, TouchesKeepTheOrderFingersWentDownAndCancelIsReported) {
    in().press(5, {1, 1});
    frame();
    in().press(2, {2, 2});
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 5);
    EXPECT_EQ(Input::getTouch(1).fingerId, 2);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);

    in().cancel(5);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    // The cancelled touch is listed for one frame, then finger 2 drops from index 1 to index 0.
    // Code that follows a finger has to match fingerId, not the index.
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 2);
    EXPECT_EQ(Input::getTouch(7).fingerId, -1) << "out of range reads as an empty touch";
}

TEST_F(InputFixture, MouseButtonsAreFingersWithTheOriginAtTheBottomLeft) {
    Input::scripted();  // makes the system
    eng::forwardSdlEvent(mouseButton(true, SDL_BUTTON_LEFT, 100, 100));
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    // y is flipped against the screen height: 500 - 100 = 400.
    EXPECT_EQ(Input::getTouch(0).position, Vec2(100, 400));

    // The right button is a second finger that stays put while the left one drags.
    eng::forwardSdlEvent(mouseButton(true, SDL_BUTTON_RIGHT, 300, 50));
    frame();
    // A motion event names no finger, so one has to own it: with both buttons down the right one,
    // pressed second, moves and the left one stays Stationary.
    eng::forwardSdlEvent(mouseMotion(320, 60));
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(1).deltaPosition, Vec2(20, -10));
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::mousePosition(), Vec2(320, 440));

    eng::forwardSdlEvent(mouseButton(false, SDL_BUTTON_RIGHT, 320, 60));
    // The left finger's delta runs from its own last place, (100, 400) to (150, 400), not from
    // where the right one let go.
    eng::forwardSdlEvent(mouseMotion(150, 100));  // the left finger follows again
    frame();
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(50, 0));

    // SDL's mouse copy of a touch is not a second finger.
    eng::forwardSdlEvent(mouseButton(true, SDL_BUTTON_RIGHT, 10, 10, SDL_TOUCH_MOUSEID));
    frame();
    // The left button is still down and the right one has ended, so a copy let through would make
    // two.
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputFixture, ScreenTouchesGetTheLowestFreeFingerId) {
    Input::scripted();
    eng::forwardSdlEvent(finger(SDL_FINGERDOWN, 900, 0.25f, 0.25f));
    eng::forwardSdlEvent(finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f));
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    // 0.25 * 1000 = 250 across, and (1 - 0.25) * 500 = 375 up from the bottom.
    EXPECT_EQ(Input::getTouch(0).position, Vec2(250, 375));
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    eng::forwardSdlEvent(finger(SDL_FINGERUP, 900, 0.25f, 0.25f));
    // The first frame reports the finger as Ended and the second drops it, which leaves id 0 free.
    frame();
    frame();
    eng::forwardSdlEvent(finger(SDL_FINGERDOWN, 902, 0.1f, 0.1f));
    eng::forwardSdlEvent(finger(SDL_FINGERMOTION, 901, 0.6f, 0.5f));
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Index and id part ways here: finger 901 keeps id 1 but is now the oldest, so it comes first,
    // and the new finger follows with id 0.
    EXPECT_EQ(Input::getTouch(0).fingerId, 1);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(100, 0));
    EXPECT_EQ(Input::getTouch(1).fingerId, 0) << "the freed id is given out again";
}

TEST_F(InputFixture, KeyAxesAndTheUseButton) {
    Input::scripted();
    struct Case {
        std::vector<SDL_Scancode> keys;
        float h, v;
    };
    const std::vector<Case> cases = {
        {{SDL_SCANCODE_D}, 1, 0},
        {{SDL_SCANCODE_A, SDL_SCANCODE_W}, -1, 1},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN}, -1, -1},
        {{SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, 0, 0},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        for (auto k : c.keys) eng::forwardSdlEvent(key(true, k));
        frame();
        EXPECT_EQ(Input::getAxis("Horizontal"), c.h);
        EXPECT_EQ(Input::getAxis("Vertical"), c.v);
        // Let go without a frame of its own: the releases are taken in with the next case's
        // presses, and the empty last case shows both axes back at 0.
        for (auto k : c.keys) eng::forwardSdlEvent(key(false, k));
    }

    eng::forwardSdlEvent(key(true, SDL_SCANCODE_E));
    frame();
    EXPECT_TRUE(Input::getButton("use"));
    EXPECT_TRUE(Input::getButtonDown("use"));
    frame();
    EXPECT_TRUE(Input::getButton("use"));
    EXPECT_FALSE(Input::getButtonDown("use")) << "down only in the frame it went down";
    eng::forwardSdlEvent(key(false, SDL_SCANCODE_E));
    frame();
    EXPECT_FALSE(Input::getButton("use"));

    // Pressed and let go between two frames: still one press.
    eng::forwardSdlEvent(key(true, SDL_SCANCODE_RETURN));
    eng::forwardSdlEvent(key(false, SDL_SCANCODE_RETURN));
    frame();
    EXPECT_TRUE(Input::getButtonDown("use"));
    // The release had already arrived with the press, but takes effect one frame later.
    frame();
    EXPECT_FALSE(Input::getButton("use"));
}

TEST_F(InputFixture, GamePadStickAndButtonA) {
    Input::scripted();
    auto axis = [](Uint8 which, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = which;
        e.caxis.value = v;
        eng::forwardSdlEvent(e);
    };
    struct Case {
        Sint16 x, y;
        float h, v;
    };
    // Down on the stick is positive in SDL and negative for the game; a small push is rest.
    for (const Case& c : std::vector<Case>{{32767, -32768, 1, 1},
                                           {-32768, 32767, -1, -1},
                                           {3000, -3000, 0, 0},
                                           {16384, 0, 0.375f, 0}}) {
        // The half push shows that the range beyond the dead zone is stretched, not just cut off:
        // 16384 is about 0.5, and a dead zone of 0.2 gives (0.5 - 0.2) / (1 - 0.2) = 0.375. 3000
        // is about 0.09 and falls inside it.
        axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        frame();
        EXPECT_NEAR(Input::getAxis("Horizontal"), c.h, 1e-3f) << c.x;
        EXPECT_NEAR(Input::getAxis("Vertical"), c.v, 1e-3f) << c.y;
    }
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 3;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    eng::forwardSdlEvent(b);
    frame();
    EXPECT_TRUE(Input::getButtonDown("use"));
}

TEST_F(InputFixture, ScriptedHoldsLastUntilSetAgainAndAddToTheKeys) {
    in().holdAxis("Vertical", 0.5f);
    in().holdButton("use", true);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.5f);
    EXPECT_TRUE(Input::getButtonDown("use"));
    eng::forwardSdlEvent(key(true, SDL_SCANCODE_W));
    frame();
    // The held 0.5 and the key's 1 add up to 1.5 before the clamp.
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1.0f) << "clamped to -1..1";
    EXPECT_TRUE(Input::getButton("use"));
    EXPECT_FALSE(Input::getButtonDown("use"));
    eng::forwardSdlEvent(key(false, SDL_SCANCODE_W));
    // Holds have no timeout, so each one has to be set back by hand.
    in().holdAxis("Vertical", 0);
    in().holdButton("use", false);
    frame();
    EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
    EXPECT_FALSE(Input::getButton("use"));
}

// No fixture and no call to Input::scripted(), so there is no input system: reads have to give
// zero and false rather than fail.
TEST(InputWithoutSystem, ReadsAsIdle) {
    eng::World w;
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::getButtonDown("use"));
}

// Game code reads a snapshot that stays the same for the whole frame.
TEST_F(InputFixture, ComponentsSeeTheFrameSnapshotInUpdate) {
    struct Reader : eng::Component {
        std::vector<TouchPhase> phases;
        void update() override {
            if (Input::touchCount()) phases.push_back(Input::getTouch(0).phase);
        }
    };
    auto* r = world.createGameObject("r")->addComponent<Reader>();
    in().press(1, {0, 0});
    frame();
    in().release(1);
    frame();
    frame();
    // Three frames but two entries: the ended touch is gone by the third, so a component does not
    // see the release twice.
    EXPECT_EQ(r->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}
