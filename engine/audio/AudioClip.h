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
    std::int64_t frames() const { return frames_; }
    // Decoded again when let go of (see release).
    const std::vector<std::int16_t>& samples() const;

    // The sound device keeps its own copy of what it is given: a clip decoded from a file lets
    // go of its samples then, and decodes them again if asked for them. Nothing for a clip made
    // from samples in code.
    void release() const;
    bool released() const { return released_; }

  private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::int64_t frames_ = 0;
    std::filesystem::path file_;  // where it was decoded from, if it was
    mutable std::vector<std::int16_t> samples_;
    mutable bool released_ = false;
};

}  // namespace eng
