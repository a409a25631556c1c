#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A decoded sound: 16-bit interleaved samples, mono or stereo. Loaded by resource path
// through Resources::load<AudioClip> (.wav, .ogg, .flac) or made from samples in code.
class AudioClip {
  public:
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels, int frequency,
                                                  std::vector<std::int16_t> interleaved);
    // Decodes a whole file; throws std::runtime_error with a one-line reason when the file is
    // not a sound this engine can play.
    static std::shared_ptr<AudioClip> decodeFile(const std::filesystem::path& file,
                                                 std::string name);

    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const {
        return frequency_ > 0 ? static_cast<double>(frames()) / frequency_ : 0.0;
    }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::int64_t frames() const {
        return channels_ > 0 ? static_cast<std::int64_t>(samples_.size()) / channels_ : 0;
    }
    const std::vector<std::int16_t>& samples() const { return samples_; }

  private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<std::int16_t> samples_;
};

}  // namespace eng
