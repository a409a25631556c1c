#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "AudioTestKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using eng::AudioSource;

namespace {

// OpenAL Soft's "wave" output writes what it mixes to a WAV file, in real time, so the device
// path runs on a machine without a sound card. The library reads its configuration once per
// process, so every test of the process shares one output file.
struct WaveDevice : ::testing::Test {
    static inline std::filesystem::path dir;
    static std::filesystem::path output() { return dir / "out.wav"; }

    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("gh-alsoft-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers = wave\nchannels = stereo\n"
                                              "sample-type = int16\nfrequency = 44100\n"
                                              "hrtf = false\n[wave]\nfile = "
                                           << output().string() << "\n";
        ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A world that hears through the device.
    struct Run {
        eng::World w;
        Run() {
            auto audio = eng::AudioSystem::create(false);
            opened = std::string(audio->backend().name()) == "openal";
            w.addSystem(std::move(audio));
        }
        bool opened = false;
        // Frames at the pace the device writes.
        void frames(double seconds) {
            using clock = std::chrono::steady_clock;
            const auto end = clock::now() + std::chrono::duration<double>(seconds);
            auto last = clock::now();
            while (clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const auto t = clock::now();
                w.frame(std::chrono::duration<double>(t - last).count());
                last = t;
            }
        }
        AudioSource* tone(eng::Vec3 at = eng::Vec3(0.0f)) {
            auto* s = w.createGameObject("tone")->addComponent<AudioSource>();
            s->clip = eng::AudioClip::fromSamples("tone", 1, 44100, audiotest::sine(0.5f));
            s->loop = true;
            s->transform().setPosition(at);
            return s;
        }
    };

    // The written file as 10 ms windows of left and right loudness (RMS).
    struct Windows {
        std::vector<double> left, right;
    };
    static Windows readOutput() {
        Windows out;
        SF_INFO info{};
        SNDFILE* f = sf_open(output().c_str(), SFM_READ, &info);
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        if (!f) return out;
        EXPECT_EQ(info.channels, 2);
        std::vector<short> s(static_cast<std::size_t>(info.frames) * info.channels);
        sf_readf_short(f, s.data(), info.frames);
        sf_close(f);
        const std::size_t window = info.samplerate / 100;
        for (std::size_t start = 0; start + window <= std::size_t(info.frames); start += window) {
            double l = 0, r = 0;
            for (std::size_t i = start; i < start + window; ++i) {
                l += double(s[i * 2]) * s[i * 2];
                r += double(s[i * 2 + 1]) * s[i * 2 + 1];
            }
            out.left.push_back(std::sqrt(l / window));
            out.right.push_back(std::sqrt(r / window));
        }
        return out;
    }
    static double sum(const std::vector<double>& v, std::size_t from, std::size_t to) {
        double t = 0;
        for (std::size_t i = from; i < std::min(to, v.size()); ++i) t += v[i];
        return t;
    }
};

}  // namespace

TEST_F(WaveDevice, ASecondOfPlayWritesSoundAndStopSilencesIt) {
    {
        Run run;
        ASSERT_TRUE(run.opened) << "OpenAL Soft did not open its wave output";
        auto* s = run.tone();
        s->play();
        run.frames(1.0);
        EXPECT_TRUE(s->isPlaying());
        s->stop();
        run.frames(0.3);
    }  // closing the device finishes the file
    const Windows out = readOutput();
    ASSERT_GE(out.left.size(), 120u);
    int loud = 0;
    for (std::size_t i = 0; i < out.left.size(); ++i)
        loud += out.left[i] > 1000 && out.right[i] > 1000;
    // About a second of sound, give or take the machine's scheduling.
    EXPECT_GE(loud, 80) << "windows with sound, of " << out.left.size();
    EXPECT_LE(loud, 125);
    // The last fifth of a second, after the stop, is silent.
    const std::size_t n = out.left.size();
    EXPECT_LT(sum(out.left, n - 20, n) + sum(out.right, n - 20, n), 20 * 2 * 50.0);
}

// The device keeps its own copy of a clip it is given: a clip from a file lets go of its
// samples then and decodes them again when asked.
TEST_F(WaveDevice, AFileClipGivenToTheDeviceLetsGoOfItsSamplesAndDecodesThemAgain) {
    audiotest::ScratchDir scratch;
    const auto file = scratch.path() / "tone.wav";
    const auto samples = audiotest::sine(0.2f);
    ASSERT_TRUE(audiotest::writeSound(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, samples));
    std::shared_ptr<const eng::AudioClip> clip = eng::AudioClip::decodeFile(file, "tone");
    const auto frames = clip->frames();
    {
        Run run;
        ASSERT_TRUE(run.opened) << "OpenAL Soft did not open its wave output";
        auto* s = run.w.createGameObject("file")->addComponent<AudioSource>();
        s->clip = clip;
        s->play();
        run.frames(0.1);
        EXPECT_TRUE(clip->released());
        EXPECT_EQ(clip->frames(), frames);
        EXPECT_NEAR(clip->length(), 0.2f, 1e-3f);
        EXPECT_TRUE(s->isPlaying());
    }
    EXPECT_EQ(clip->samples(), samples);
    EXPECT_FALSE(clip->released());
    // One made in code has nothing to decode from: it keeps its samples.
    auto made = audiotest::tone(0.1f);
    made->release();
    EXPECT_FALSE(made->released());
    EXPECT_FALSE(made->samples().empty());
}

TEST_F(WaveDevice, AThreeDSoundIsHeardFromItsSideOfTheListener) {
    // Right of a listener facing +Z, then the same place with the listener turned round.
    for (float yaw : {0.0f, 180.0f}) {
        SCOPED_TRACE(yaw);
        {
            Run run;
            ASSERT_TRUE(run.opened);
            auto* ears = run.w.createGameObject("camera");
            ears->addComponent<eng::AudioListener>();
            ears->transform().setEulerAngles({0, yaw, 0});
            auto* s = run.tone(eng::Vec3(3, 0, 0));
            s->spatialBlend = 1;
            s->play();
            run.frames(0.5);
        }
        const Windows out = readOutput();
        const double left = sum(out.left, 0, out.left.size());
        const double right = sum(out.right, 0, out.right.size());
        ASSERT_GT(left + right, 0);
        if (yaw == 0)
            EXPECT_GT(right, 2 * left);
        else
            EXPECT_GT(left, 2 * right);
    }
}
