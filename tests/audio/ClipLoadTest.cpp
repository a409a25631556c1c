/*
 * Checks that sound files become clips through the resource loader, that bad ones give one clear
 * error, and that a JSON template can set up an audio source. Each test writes its files into its
 * own scratch folder, points the content paths there, and loads by a path without extension.
 * Content paths and the resource cache are shared by the whole process, so the fixture resets both
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AudioTestKit.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/CoreTypes.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using eng::AudioClip;
using eng::Resources;

namespace {

// Clips are looked up under <content>/resources, as the game does.
struct ClipLoad : ::testing::Test {
    // Built before the constructor body runs, which needs its path, and removed after the
    // destructor body has pointed the content paths elsewhere.
    audiotest::ScratchDir dir;
    static void SetUpTestSuite() {
        eng::registerContentCore();
        eng::registerAudioTypes();
    }
    ClipLoad() {
        eng::ContentPaths::set(dir.path() / "content", dir.path() / "assets");
        // The cache must be emptied along with the change of folder, or a path used by an earlier
        // test could yield that test's asset.
        Resources::clearCache();
    }
    ~ClipLoad() override {
        eng::ContentPaths::set(GH_CONTENT_DIR, GH_ASSET_DIR);
        Resources::clearCache();
    }
    std::filesystem::path res(const std::string& rel) const {
        return dir.path() / "content" / "resources" / rel;
    }
    void text(const std::string& rel, const std::string& body) const {
        std::filesystem::create_directories(res(rel).parent_path());
        std::ofstream(res(rel)) << body;
    }
};

}  // namespace

TEST_F(ClipLoad, WavOggAndFlacDecodeWithTheirLengthChannelsAndRate) {
    struct Case {
        const char* ext;
        int format;
        int channels;
        int rate;
    } cases[] = {
        {".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050},
        {".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100},
        {".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 48000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        // Skips the dot, so ".wav" gives "Swav". The load path has no extension, so each format
        // needs a file name of its own.
        const std::string name = std::string("S") + (c.ext + 1);
        ASSERT_TRUE(audiotest::writeSound(res("SoundManager/Sounds/" + name + c.ext), c.format,
                                          c.channels, c.rate,
                                          audiotest::sine(0.5f, c.channels, c.rate)));
        auto clip = Resources::load<AudioClip>("SoundManager/Sounds/" + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
        // Not silence: the decoder hands over the sound itself.
        int peak = 0;
        for (auto s : clip->samples()) peak = std::max(peak, std::abs(int(s)));
        // The sine peaks near 16383. The lower bound leaves room for Vorbis, which is lossy, while
        // still ruling out silence or a badly scaled decode.
        EXPECT_GT(peak, 10000);
        EXPECT_EQ(Resources::load<AudioClip>("SoundManager/Sounds/" + name), clip);  // cached
    }
}

TEST_F(ClipLoad, MissingAndUnplayableFilesAreOneErrorLineAndNoClip) {
    text("Sounds/notes.wav", "these are not samples\n");
    // A well-formed WAV of 800 silent frames, so the channel count is the reason it is refused,
    // not the file's format.
    ASSERT_TRUE(audiotest::writeSound(res("Sounds/surround.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                      6, 8000, std::vector<std::int16_t>(6 * 800)));
    struct Case {
        const char* path;
        const char* says;
    } cases[] = {
        {"Sounds/none", "resource \"Sounds/none\" not found"},
        {"Sounds/notes", "not a readable sound file"},
        {"Sounds/surround", "only mono and stereo"},
        {"../outside", "not a valid resource path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Made anew for each case, so the count of one line below covers that case alone.
        eng::log::Capture log;
        EXPECT_EQ(Resources::load<AudioClip>(c.path), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.says)) << log.lines()[0];
        EXPECT_TRUE(log.contains(c.path)) << log.lines()[0];
    }
}

TEST_F(ClipLoad, ContentSetsTheSourceAndNamesABadClipField) {
    ASSERT_TRUE(audiotest::writeSound(res("Sounds/wind.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                      8000, audiotest::sine(1.0f, 1, 8000)));
    // The fields are given values that the checks below can tell apart, and playOnAwake is set so
    // that the instance must start by itself.
    text("Ambient.json", R"({"name": "Ambient", "components": [{"type": "AudioSource",
        "clip": "Sounds/wind", "volume": 0.25, "loop": true, "playOnAwake": true,
        "spatialBlend": 1, "priority": 40, "ignoreListenerPause": true, "maxDistance": 12}]})");
    text("Broken.json", R"({"name": "Broken", "components": [{"type": "AudioSource",
        "clip": "Sounds/gone"}]})");
    eng::World w;

    auto tpl = Resources::load<eng::Template>("Ambient");
    ASSERT_NE(tpl, nullptr);
    auto* go = eng::instantiate(*tpl);
    ASSERT_NE(go, nullptr);
    auto* s = go->getComponent<eng::AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip->name(), "wind");
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
    EXPECT_TRUE(s->loop && s->ignoreListenerPause);
    EXPECT_EQ(s->priority, 40);
    EXPECT_FLOAT_EQ(s->maxDistance, 12.0f);
    EXPECT_TRUE(s->isPlaying());  // played on awake, once its fields were set

    eng::log::Capture log;
    // The template itself loads, as its JSON is sound. The missing clip comes to light when the
    // object is built, and the whole object is then refused, not just its clip.
    EXPECT_EQ(eng::instantiate(*Resources::load<eng::Template>("Broken")), nullptr);
    bool named = false;
    // File, field and clip path must all stand in the same line. Three separate searches of the
    // log would also pass if they were scattered over several messages.
    for (const auto& l : log.lines())
        named |= l.find("Broken.json") != std::string::npos &&
                 l.find("clip") != std::string::npos && l.find("Sounds/gone") != std::string::npos;
    EXPECT_TRUE(named) << (log.lines().empty() ? "" : log.lines().back());
}
