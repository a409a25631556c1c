#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

// The sound device through OpenAL Soft. Clips become device buffers on first play and are
// let go once no one holds the clip.
class OpenAlBackend : public AudioBackend {
  public:
    // Opens the default device; null with `error` set when there is none.
    static std::unique_ptr<OpenAlBackend> open(std::string& error);
    ~OpenAlBackend() override;

    const char* name() const override { return "openal"; }
    int voiceCount() const override;
    void setListener(const Vec3& position, const Quat& rotation, float gain) override;
    void play(const std::vector<AudioVoice>& voices) override;

  private:
    struct Impl;
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
