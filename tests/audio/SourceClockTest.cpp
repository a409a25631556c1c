/*
 * Checks the clock of an audio source: when a sound counts as playing, where it is in its clip,
 * and what pauses, restarts or ends it. Tests start sources in a bare world and step it by whole
 * frames of 1/60 s, so a clip of n seconds should end on frame 60n. Many check one frame before
 * the end and again on it, which catches a clock that is off by a single frame.
 */
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/Recorder.h"

using audiotest::tone;
using eng::AudioSource;
using eng::World;

namespace {

// Every test runs at the headless rate of 60 frames a second.
struct SourceClock : ::testing::Test {
    World w;
    // The listener pause is static, so it would hold the sources of later tests. Done here, it is
    // lifted even when a test stops at a failed assertion.
    void TearDown() override { eng::AudioListener::setPause(false); }
    // The name goes to the game object only; the clip is always called "tone".
    AudioSource* source(float clipSeconds, const char* name = "src") {
        auto* s = w.createGameObject(name)->addComponent<AudioSource>();
        s->clip = tone(clipSeconds);
        return s;
    }
    void frames(int n) { test::runFrames(w, n); }
};

}  // namespace

TEST_F(SourceClock, AClipPlaysForItsLengthThenStops) {
    auto* s = source(2.0f);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    frames(60);
    EXPECT_NEAR(s->time(), 1.0f, 1e-4f);
    // 60 + 59 = 119 of the 120 frames in 2 s, so the clip has one frame left. On the next it ends
    // and its time returns to 0.
    frames(59);
    EXPECT_TRUE(s->isPlaying());
    frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(SourceClock, PlayAgainRestartsFromTheBeginning) {
    auto* s = source(1.0f);
    s->play();
    frames(45);
    s->play();
    EXPECT_EQ(s->time(), 0.0f);
    // Had the second play() carried on from frame 45, the clip would end after 15 more frames, not
    // 60.
    frames(59);
    EXPECT_TRUE(s->isPlaying());
    frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceClock, ALoopWrapsUntilLoopingIsSwitchedOff) {
    auto* s = source(1.0f);
    s->loop = true;
    s->play();
    // 150 frames are 2.5 s: two full rounds of the 1 s clip and half of a third. With looping off,
    // the 30 frames left of that round still play out.
    frames(150);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->loop = false;
    frames(29);
    EXPECT_TRUE(s->isPlaying());
    frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceClock, APausedClockStandsStillAndResumesWhereItWas) {
    auto* s = source(2.0f);
    s->play();
    frames(30);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Longer than the 90 frames the clip has left, so a clock that ran on while paused would have
    // finished.
    frames(100);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->unPause();
    frames(89);
    EXPECT_TRUE(s->isPlaying());
    frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceClock, StopEndsTheClipAndItsOneShots) {
    auto* s = source(2.0f);
    s->play();
    s->playOneShot(tone(1.0f, "shot"));
    frames(10);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    // The shot had 50 of its 60 frames left; a further frame must not bring it back.
    frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceClock, AOneShotPlaysOverTheClipWithoutTouchingIt) {
    auto* s = source(1.0f);
    // The clip is assigned but not started, so the shot alone makes isPlaying() true while time(),
    // which follows the clip, stays at 0.
    s->playOneShot(tone(0.5f, "shot"), 0.3f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(s->clip->name(), "tone");
    frames(29);
    EXPECT_TRUE(s->isPlaying());
    frames(1);
    EXPECT_FALSE(s->isPlaying());

    // Under a playing clip, the one-shot ends on its own and the clip goes on.
    s->play();
    s->playOneShot(tone(0.25f, "shot"));
    frames(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    // A paused source holds its one-shots too.
    s->stop();
    s->playOneShot(tone(0.5f, "shot"));
    s->pause();
    // Twice the shot's length, yet it still has its full 30 frames after unPause().
    frames(60);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    frames(30);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceClock, TheListenerPauseHoldsOnlyTheSourcesThatObeyIt) {
    auto* obeys = source(1.0f, "obeys");
    auto* ignores = source(1.0f, "ignores");
    ignores->ignoreListenerPause = true;
    obeys->play();
    ignores->play();
    frames(30);
    eng::AudioListener::setPause(true);
    EXPECT_FALSE(obeys->isPlaying());
    EXPECT_TRUE(ignores->isPlaying());
    // Completes the 60 frames of the source that ignores the pause, while the other stays at frame
    // 30.
    frames(30);
    EXPECT_FALSE(ignores->isPlaying());
    EXPECT_NEAR(obeys->time(), 0.5f, 1e-4f);
    eng::AudioListener::setPause(false);
    EXPECT_TRUE(obeys->isPlaying());
    frames(29);
    EXPECT_TRUE(obeys->isPlaying());
    frames(1);
    EXPECT_FALSE(obeys->isPlaying());
}

TEST_F(SourceClock, TimeScaleDoesNotSlowSoundButPitchDoes) {
    // As on a device, sound runs on real time; pausing it is the listener pause's job.
    auto* s = source(1.0f);
    // Game time stands still at scale 0, as the check on time shows, but the clip still ends after
    // 60 frames.
    w.clock().timeScale = 0;
    s->play();
    frames(59);
    EXPECT_TRUE(s->isPlaying());
    frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(w.clock().time, 0.0);

    w.clock().timeScale = 1;
    // At double pitch the 1 s clip is used up in half the time, 30 frames.
    s->pitch = 2;
    s->play();
    frames(29);
    EXPECT_TRUE(s->isPlaying());
    frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceClock, DeactivatingStopsAndPlayOnAwakePlaysOnEveryEnable) {
    auto* go = w.createGameObject("amb");
    auto* s = go->addComponent<AudioSource>();
    s->clip = tone(1.0f);
    s->playOnAwake = true;
    // The component was added before its clip and playOnAwake were set, so it takes a fresh enable
    // for them to act.
    go->setActive(false);
    go->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    frames(30);
    go->setActive(false);
    EXPECT_FALSE(s->isPlaying());

    eng::log::Capture log;
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.contains("cannot play while inactive or disabled")) << log.lines().size();
    go->setActive(true);
    // The clip was 30 frames in when the object was switched off; it starts over instead of
    // resuming.
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(SourceClock, AnotherClipPutInWhilePlayingEndsTheOldOne) {
    auto* s = source(2.0f);
    s->play();
    frames(10);
    s->clip = tone(2.0f, "other");
    // No frame has run since the assignment: the change of clip shows at once, not at the next
    // update.
    EXPECT_FALSE(s->isPlaying());
    s->clip.reset();
    s->play();  // no clip: nothing plays, no error
    EXPECT_FALSE(s->isPlaying());
}
