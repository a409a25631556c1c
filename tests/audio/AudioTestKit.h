/*
 * Makes sounds for the audio tests: sine samples in memory, clips built from them, and sound files
 * written through libsndfile into a scratch folder that lives as long as its object.
 */
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

// Samples are interleaved and every channel carries the same wave. The frame count is cut to a
// whole number, and the default amplitude peaks near 16383, half of the 16-bit range.
inline std::vector<std::int16_t> sine(float seconds, int channels = 1, int rate = 44100,
                                      float hz = 440, float amplitude = 0.5f) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> s(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * channels + c] = static_cast<std::int16_t>(
                amplitude * 32767 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return s;
}

inline std::shared_ptr<const eng::AudioClip> tone(float seconds, const std::string& name = "tone") {
    return eng::AudioClip::fromSamples(name, 1, 8000, sine(seconds, 1, 8000));
}

// Writes samples with libsndfile in the given container (SF_FORMAT_WAV | SF_FORMAT_PCM_16...).
inline bool writeSound(const std::filesystem::path& file, int format, int channels, int rate,
                       const std::vector<std::int16_t>& samples) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // libsndfile counts frames here, not single values: 4800 values in 6 channels are 800 frames.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    const bool ok = sf_writef_short(f, samples.data(), frames) == frames;
    sf_close(f);
    return ok;
}

// A folder under the temporary directory, removed with the object.
class ScratchDir {
  public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("gh-audio-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // With an error code remove_all reports failure instead of throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would name the same folder, and the first of the two to go would delete it under the
    // other.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace audiotest
