/*
 * Runs tweens, keyed by name, through a test World in fixed time steps and judges them by what
 * their callbacks record. The counters and logs are locals captured by reference, so the World is
 * stepped only while they are in scope. Starting a tween calls nothing that is checked here; the
 * steps and completions come from the frames that follow. The cases cover exact end values,
 * replacement and cancelling by name, a destroyed target, and a callback that throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/anim/TweenSystem.h"
#include "engine/anim/Tweens.h"
#include "engine/core/World.h"
#include "support/Recorder.h"

using eng::Ease;
using eng::Tweens;
using eng::Vec3;
using eng::World;

TEST(Tweens, QuartOutEasesAndEndsExactlyWithOneCompletion) {
    World w;
    std::vector<Vec3> steps;
    int done = 0;
    Tweens::start(
        "itemgo1", nullptr, Vec3(0), Vec3(10, 20, -4), 1.0f, Ease::QuartOut,
        [&](const Vec3& v) { steps.push_back(v); }, [&] { ++done; });
    EXPECT_TRUE(Tweens::isRunning("itemgo1"));
    // Four frames of 0.25 s fill the 1 s duration, so one step per frame is expected and the
    // fourth one lands on the end.
    test::runFrames(w, 4, 0.25);
    ASSERT_EQ(steps.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        // For i = 0, p is 0.25 and e is 1 - 0.75^4 = 0.6836, so x should be near 6.836 and z near
        // -2.734.
        const float p = 0.25f * static_cast<float>(i + 1);
        const float e = 1 - std::pow(1 - p, 4.0f);
        EXPECT_NEAR(steps[i].x, 10 * e, 1e-4);
        EXPECT_NEAR(steps[i].z, -4 * e, 1e-4);
    }
    // Compared exactly, unlike the steps before it: the last step must be the target itself,
    // without rounding left over from the curve.
    EXPECT_EQ(steps.back(), Vec3(10, 20, -4));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tweens::isRunning("itemgo1"));
    test::runFrames(w, 2, 0.25);
    EXPECT_EQ(steps.size(), 4u);
}

TEST(Tweens, EasingCurvesHitTheirEnds) {
    for (Ease e : {Ease::Linear, Ease::QuadInOut, Ease::CubicOut, Ease::QuartOut, Ease::SineIn,
                   Ease::ExpoOut, Ease::BackOut, Ease::ElasticOut, Ease::BounceOut}) {
        EXPECT_FLOAT_EQ(Tweens::ease(e, 0), 0.0f);
        EXPECT_FLOAT_EQ(Tweens::ease(e, 1), 1.0f);
    }
    EXPECT_FLOAT_EQ(Tweens::ease(Ease::Linear, 0.3f), 0.3f);
    // At the halfway point 1 - 0.5^4 is 0.9375, while 0.5^4 is 0.0625, so the bounds tell the two
    // directions apart.
    EXPECT_GT(Tweens::ease(Ease::QuartOut, 0.5f), 0.9f);
    EXPECT_LT(Tweens::ease(Ease::QuartIn, 0.5f), 0.1f);
}

TEST(Tweens, CancelReplaceAndDestroyedTargetStopQuietly) {
    World w;
    int stepsA = 0, doneA = 0, stepsB = 0, doneB = 0, stepsC = 0, doneC = 0;
    Tweens::start(
        "MoveItem", nullptr, Vec3(0), Vec3(1), 1, Ease::Linear, [&](const Vec3&) { ++stepsA; },
        [&] { ++doneA; });
    w.frame(0.1);
    // Same name: the old one is dropped without completing.
    Tweens::start(
        "MoveItem", nullptr, Vec3(0), Vec3(1), 0.3f, Ease::Linear, [&](const Vec3&) { ++stepsB; },
        [&] { ++doneB; });
    auto* go = w.createGameObject("copy");
    Tweens::start(
        "itemgoScale1", eng::Ref<eng::Object>(go), Vec3(0), Vec3(1), 1, Ease::Linear,
        [&](const Vec3&) { ++stepsC; }, [&] { ++doneC; });
    w.frame(0.1);
    w.destroy(go);
    Tweens::cancel("nothing");
    // The second tween needs 0.3 s and had 0.1 s already, so five frames are more than enough for
    // it to complete.
    test::runFrames(w, 5, 0.1);
    EXPECT_EQ(stepsA, 1);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    // One step came before the destroy and one in the frame after it. A tween still running would
    // have reached six.
    EXPECT_EQ(stepsC, 2) << "the frame of the destroy still steps; then it stops";
    EXPECT_EQ(doneC, 0);

    Tweens::start("x", nullptr, Vec3(0), Vec3(1), 1, Ease::Linear, [&](const Vec3&) { ++stepsA; });
    w.frame(0.1);
    Tweens::cancel("x");
    w.frame(0.1);
    // The counter is reused and stood at 1, so 2 means one step before the cancel and none after.
    EXPECT_EQ(stepsA, 2);
    EXPECT_EQ(w.system<eng::TweenSystem>()->count(), 0u);
}

TEST(Tweens, ThrowingCallbackIsSwallowedAndChainedTweensRun) {
    World w;
    std::vector<std::string> log;
    Tweens::start(
        "bad", nullptr, Vec3(0), Vec3(1), 0.2f, Ease::Linear,
        [](const Vec3&) { throw std::runtime_error("gone"); },
        [&] {
            log.push_back("bad done");
            // With a duration of 0 the tween goes straight to its end value, so it logs one
            // "second 2" and never the start value 1.
            Tweens::start("second", nullptr, Vec3(1), Vec3(2), 0, Ease::Linear, [&](const Vec3& v) {
                log.push_back("second " + std::to_string(int(v.x)));
            });
        });
    test::runFrames(w, 4, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"bad done", "second 2"}));
}
