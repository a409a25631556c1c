/*
 * Feeds touches into a running hero scene and checks which finger owns the view, held in
 * hero->fingerIdMove with -1 for none, and how far that finger's movement turns yaw and pitch. A
 * touch event takes effect when the next frame runs, so press and drag each queue one event and
 * run one frame, while tests needing two events in the same frame call in() directly. The tests
 * also cover the limits on the turn and the start guide, which passes from turning to walking.
 */
#include <cmath>

#include "HeroFixture.h"
#include "game/hero/FixedJoystick.h"
#include "game/interaction/GameControlScript.h"

namespace {

using hero::HeroWorld;

class Look : public HeroWorld {
  protected:
    // A free point of the screen (no HUD element there).
    const eng::Vec2 free{760, 330};

    // Presses finger `id` at `at`, runs the Began frame.
    void press(int id, eng::Vec2 at) {
        in().press(id, at);
        frames(1);
    }
    // Moves finger `id` by `d` and runs that frame.
    void drag(int id, eng::Vec2& at, eng::Vec2 d) {
        // The caller's point is updated in place because move takes an absolute position, so
        // repeated drags continue from where the finger last was.
        at += d;
        in().move(id, at);
        frames(1);
    }
    // Yaw turned since `from`, across 0/360.
    static float turned(float from, float to) {
        // Wraps the difference into -180..180, positive to the right: from 350 to 10 gives
        // fmod(200, 360) - 180 = 20. A turn of more than half a circle comes out with the wrong
        // sign, so long turns must be summed in small steps.
        float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
        return d;
    }
};

TEST_F(Look, AFingerOverTheInterfaceNeverOwnsTheLookASecondFingerTurnsWhileTheFirstWalks) {
    startPlay(/*withHud=*/true);
    gh::FixedJoystick* stick = gh::InGameUiManager::Instance->hud()->joystick();
    ASSERT_NE(stick, nullptr);
    eng::Vec2 stickAt = stick->screenPointFor(eng::Vec2{0, 0});
    press(1, stickAt);
    EXPECT_EQ(hero->fingerIdMove, -1) << "the joystick's finger";
    const float yaw0 = yaw();
    drag(1, stickAt, {0, 40});  // working the stick turns nothing
    EXPECT_NEAR(turned(yaw0, yaw()), 0, 1e-3);

    eng::Vec2 at = free;
    press(2, at);
    EXPECT_EQ(hero->fingerIdMove, 2);
    // Each drag runs its own frame, so the two fingers move in alternate frames while both stay
    // down.
    for (int i = 0; i < 5; ++i) {
        drag(2, at, {30, 0});
        drag(1, stickAt, {0, 1});
    }
    EXPECT_GT(turned(yaw0, yaw()), 20) << "the free finger turned the view";
    EXPECT_GT(glm::length(stick->inputVector), 0.3f) << "while the stick kept walking";
    EXPECT_GT(pos().z, 0.1f);
}

TEST_F(Look, EndedReleasesTheLookCancelledKeepsItUntilReset) {
    startPlay();
    eng::Vec2 at = free;
    press(2, at);
    ASSERT_EQ(hero->fingerIdMove, 2);
    in().release(2);
    frames(1);
    EXPECT_EQ(hero->fingerIdMove, -1);

    press(3, at);
    ASSERT_EQ(hero->fingerIdMove, 3);
    in().cancel(3);
    frames(1);
    EXPECT_EQ(hero->fingerIdMove, 3) << "a cancelled touch keeps the look";
    press(4, at);
    EXPECT_EQ(hero->fingerIdMove, 3) << "no other finger takes it meanwhile";
    // After a cancel, the reset is what frees the look; it also clears the pending shift, so no
    // turn is left over for the next finger.
    hero->resetControlFinger();
    EXPECT_EQ(hero->fingerIdMove, -1);
    EXPECT_EQ(hero->targetRotShift, eng::Vec2(0.0f));
    in().release(4);
    frames(1);
    press(5, at);
    EXPECT_EQ(hero->fingerIdMove, 5);
}

TEST_F(Look, TheFirstFreeTouchWinsInHeroModeTheLastOutsideItAndOnlyHeroModeTurns) {
    startPlay();
    // Both fingers go down before the one frame runs, so the hero sees two new touches at once and
    // has to choose.
    in().press(2, free);
    in().press(3, free + eng::Vec2{50, 0});
    frames(1);
    EXPECT_EQ(hero->fingerIdMove, 2);
    in().release(2);
    in().release(3);
    frames(2);

    location->setControlModeToDisable();
    in().press(2, free);
    in().press(3, free + eng::Vec2{50, 0});
    frames(1);
    EXPECT_EQ(hero->fingerIdMove, 3);
    const float yaw0 = yaw();
    // Finger 3 was pressed 50 to the right of the free point, so its drags have to start there.
    eng::Vec2 at = free + eng::Vec2{50, 0};
    for (int i = 0; i < 5; ++i) drag(3, at, {30, 0});
    EXPECT_NEAR(turned(yaw0, yaw()), 0, 1e-3) << "outside hero mode the view stays";
}

TEST_F(Look, TheViewTurnsOnlyInFramesInWhichTheFingerMoves) {
    startPlay();
    eng::Vec2 at = free;
    press(2, at);
    drag(2, at, {30, 0});
    const float afterMove = yaw();
    EXPECT_NEAR(turned(0, afterMove), 20.0f / 3, 0.05f) << "a third of the asked 20 degrees";
    // If the remaining two thirds of the turn were carried over, these frames without movement
    // would show it.
    frames(10);
    EXPECT_NEAR(yaw(), afterMove, 1e-4) << "a finger held still turns nothing";
}

TEST_F(Look, APerFrameDragIsCappedAt30BeforeTheSensitivity) {
    startPlay();
    const float sens = gh::GameSettings::Instance->sensitivityControl;
    struct Case {
        eng::Vec2 move;
        eng::Vec2 shift;  // x pitch, y yaw
    };
    // In the last row the drag is 500 long, and a third of that is still over 30, so the length
    // becomes 30. Its direction (0.6, 0.8) then gives yaw 18 and pitch -24; capping each axis on
    // its own would give 30 and -30.
    const Case cases[] = {
        {{30, 0}, {0, 10 * sens}},              // under the cap: d / 3
        {{90, 0}, {0, 30 * sens}},              // at the cap
        {{600, 0}, {0, 30 * sens}},             // far over it
        {{0, -300}, {30 * sens, 0}},            // down: looks down (positive pitch)
        {{300, 400}, {-24 * sens, 18 * sens}},  // the direction is kept
    };
    for (const Case& c : cases) {
        eng::Vec2 at = free;
        press(2, at);
        at += c.move;
        in().move(2, at);
        frames(1);
        EXPECT_NEAR(hero->targetRotShift.x, c.shift.x, 1e-3) << c.move.x << "," << c.move.y;
        EXPECT_NEAR(hero->targetRotShift.y, c.shift.y, 1e-3) << c.move.x << "," << c.move.y;
        in().release(2);
        frames(1);
    }
}

TEST_F(Look, PitchStopsAt60UpAndDownYawIsUnbounded) {
    startPlay();
    struct Case {
        float dy;
        float pitch;
    };
    for (const Case c : {Case{25, -60}, Case{-25, 60}}) {
        // Eighty steps of 6.25 make a 500 long drag, so an upward one starts low and a downward
        // one starts high.
        eng::Vec2 at{free.x, c.dy > 0 ? 100.0f : 500.0f};
        hero->spawnOnPosition(pos(), eng::Quat{1, 0, 0, 0});  // level again
        press(2, at);
        for (int i = 0; i < 80; ++i) drag(2, at, {0, c.dy / 4});
        EXPECT_NEAR(pitch(), c.pitch, 0.5f) << "drag " << c.dy;
        in().release(2);
        frames(1);
    }
    // Yaw: more than a full turn to the right in one drag.
    float total = 0, last = yaw();
    // Six strokes, each pressed again at the left, add up to the turn. The total is summed frame
    // by frame because turned() cannot measure more than half a circle.
    for (int k = 0; k < 6; ++k) {
        eng::Vec2 at{100, 300};
        press(2, at);
        for (int i = 0; i < 25; ++i) {
            drag(2, at, {30, 0});
            total += turned(last, yaw());
            last = yaw();
        }
        in().release(2);
        frames(1);
    }
    EXPECT_GT(total, 400);
}

TEST_F(Look, TheTurnGuideEndsPast60DegreesAndDropsTheFingerThenTheWalkGuideCompletes) {
    startPlay();
    int completed = 0;
    hero->startGuideOnStart([&] { ++completed; });
    EXPECT_EQ(hero->startGuideState, gh::HeroMoveController::StartGuideState::rotate);
    eng::Vec2 at{100, 300};
    press(2, at);
    for (int i = 0;
         i < 40 && hero->startGuideState == gh::HeroMoveController::StartGuideState::rotate; ++i)
        drag(2, at, {12, 0});
    ASSERT_EQ(hero->startGuideState, gh::HeroMoveController::StartGuideState::move);
    EXPECT_GT(turned(0, yaw()), 60);
    // The guide can end only after a whole frame's turn, so the yaw overshoots 60 by up to one
    // step. A 12 unit drag turns 12 / 3 * 2 / 3, about 2.7 degrees, at a sensitivity of 2.
    EXPECT_LT(turned(0, yaw()), 64);
    EXPECT_EQ(hero->fingerIdMove, -1);
    const float stopped = yaw();
    for (int i = 0; i < 5; ++i) drag(2, at, {12, 0});
    EXPECT_NEAR(yaw(), stopped, 1e-4) << "the released finger turns no more";
    in().release(2);

    // At 3.2 units a second this covers about 0.64, and the next 0.3 s brings the sum to about
    // 1.6, past the metre.
    walk(0.2);
    EXPECT_EQ(completed, 0) << "not yet a metre";
    walk(0.3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(hero->startGuideState, gh::HeroMoveController::StartGuideState::none);
    walk(0.5);
    EXPECT_EQ(completed, 1);
}

}  // namespace
