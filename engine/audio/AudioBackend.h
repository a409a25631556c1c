#pragma once

#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Math.h"

namespace eng {

// Where the audio system sends what the sources sound: a device, or nowhere.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // How many sounds can play at once.
    virtual int voiceCount() const = 0;
    virtual void setListener(const Vec3& position, const Quat& rotation, float gain) = 0;
    // Exactly these voices sound from now on; voices not listed stop.
    virtual void play(const std::vector<AudioVoice>& voices) = 0;
};

}  // namespace eng
