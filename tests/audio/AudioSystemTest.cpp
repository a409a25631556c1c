/*
 * Checks what the audio system hands to its output device, with a recording backend in the
 * device's place. The fixture gives that backend to the world's audio system and keeps a pointer
 * to look through. Tests set up sources, run frames, then read the voice list, ear pose and gain
 * the device last received, since these change only when a frame runs.
 */
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/Recorder.h"

using audiotest::tone;
using eng::AudioSource;
using eng::Vec3;

namespace {

// Keeps what the system asked the device for.
struct RecordingBackend : eng::AudioBackend {
    int voices = 8;
    Vec3 ear{0.0f};
    eng::Quat facing{1, 0, 0, 0};
    float gain = 0;
    // Replaced whole by each call to play(), so a test sees the latest list and no earlier one.
    std::vector<eng::AudioVoice> last;
    const char* name() const override { return "recording"; }
    int voiceCount() const override { return voices; }
    void setListener(const Vec3& p, const eng::Quat& r, float g) override {
        ear = p;
        facing = r;
        gain = g;
    }
    void play(const std::vector<eng::AudioVoice>& v) override { last = v; }
};

struct AudioSystemFixture : ::testing::Test {
    eng::World w;
    RecordingBackend* device = nullptr;
    eng::AudioSystem* audio = nullptr;
    AudioSystemFixture() {
        auto b = std::make_unique<RecordingBackend>();
        // Taken before the move, which leaves b empty. The audio system owns the backend from then
        // on, so the pointer is good only while the world lives.
        device = b.get();
        audio = &w.addSystem<eng::AudioSystem>(std::move(b));
    }
    // The listener volume is static and outlives the world, so a test that lowers it would change
    // the gain seen by later ones.
    ~AudioSystemFixture() override { eng::AudioListener::setVolume(1); }
    AudioSource* playing(const char* name, int priority, float seconds = 2) {
        auto* s = w.createGameObject(name)->addComponent<AudioSource>();
        s->clip = tone(seconds, name);
        s->priority = priority;
        s->play();
        return s;
    }
};

}  // namespace

TEST_F(AudioSystemFixture, WhenVoicesRunOutTheLeastImportantYieldButKeepTheirClocks) {
    // Two voices for three sources: priorities 0 and 128 get them and 200 goes without, so the
    // lower number wins.
    device->voices = 2;
    auto* background = playing("background", 200);
    auto* music = playing("music", 0);
    auto* click = playing("click", 128, 0.5f);
    test::runFrames(w, 1);
    EXPECT_TRUE(audio->hasVoice(*music));
    EXPECT_TRUE(audio->hasVoice(*click));
    EXPECT_FALSE(audio->hasVoice(*background));
    EXPECT_TRUE(background->isPlaying());
    ASSERT_EQ(device->last.size(), 2u);

    // Once the click ends the background gets its voice back, at its own place in the clip.
    test::runFrames(w, 30);
    EXPECT_TRUE(audio->hasVoice(*background));
    const auto& v = device->last;
    auto it =
        std::find_if(v.begin(), v.end(), [](auto& x) { return x.clip->name() == "background"; });
    ASSERT_NE(it, v.end());
    // The background ran 1 + 30 frames, and the one without a voice counts too: 31 / 60 s.
    EXPECT_NEAR(it->offset, 31.0 / 60, 1e-6);
}

TEST_F(AudioSystemFixture, SourcesFollowTheirObjectsAndTheListenerItsPose) {
    auto* ears = w.createGameObject("camera");
    ears->addComponent<eng::AudioListener>();
    ears->transform().setPosition({1, 2, 3});
    ears->transform().setEulerAngles({0, 90, 0});
    eng::AudioListener::setVolume(0.5f);

    auto* s = playing("bell", 128);
    s->spatialBlend = 1;
    s->volume = 0.8f;
    s->transform().setPosition({10, 0, 0});
    auto* flat = playing("ui", 128);
    flat->mute = true;
    test::runFrames(w, 1);
    EXPECT_EQ(device->ear, Vec3(1, 2, 3));
    EXPECT_NEAR((device->facing * eng::math::kForward).x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(device->gain, 0.5f);
    ASSERT_EQ(device->last.size(), 2u);
    EXPECT_TRUE(device->last[0].spatial);
    EXPECT_EQ(device->last[0].position, Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(device->last[0].gain, 0.8f);
    EXPECT_FALSE(device->last[1].spatial);
    EXPECT_EQ(device->last[1].gain, 0.0f);  // muted, yet still sounding (its clock runs)

    s->transform().setPosition({0, 0, -4});
    // The ear is at (1, 2, 3) and the source at (0, 0, -4), so the midpoint is (0.5, 1, -0.5).
    s->spatialBlend = 0.5f;  // half way from the ear
    test::runFrames(w, 1);
    EXPECT_EQ(device->last[0].position, Vec3(0.5f, 1, -0.5f));
}

TEST_F(AudioSystemFixture, PausedAndFinishedSoundsLeaveTheDevice) {
    auto* s = playing("a", 128, 0.5f);
    s->playOneShot(tone(1.0f, "shot"), 0.5f);
    test::runFrames(w, 1);
    ASSERT_EQ(device->last.size(), 2u);
    EXPECT_FLOAT_EQ(device->last[1].gain, 0.5f);
    s->pause();
    test::runFrames(w, 1);
    EXPECT_TRUE(device->last.empty());
    s->unPause();
    test::runFrames(w, 1);
    ASSERT_EQ(device->last.size(), 2u);
    EXPECT_NEAR(device->last[0].offset, 2.0 / 60, 1e-6);  // the frame it was paused in is lost
    // The clip lasts 30 frames and the shot 60. Each has already run two, so both end within these
    // 60.
    test::runFrames(w, 60);
    EXPECT_TRUE(device->last.empty());
}
