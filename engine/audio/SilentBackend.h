#pragma once

#include "engine/audio/AudioBackend.h"

namespace eng {

// No device: headless runs, tests, machines without sound. The sources' clocks run all the
// same, since they live in the sources.
class SilentBackend : public AudioBackend {
  public:
    explicit SilentBackend(int voices = 32) : voices_(voices) {}
    const char* name() const override { return "silent"; }
    int voiceCount() const override { return voices_; }
    void setListener(const Vec3&, const Quat&, float) override {}
    void play(const std::vector<AudioVoice>&) override {}

  private:
    int voices_;
};

}  // namespace eng
