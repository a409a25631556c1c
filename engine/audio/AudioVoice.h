#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace eng {

// One sound the device is to make this frame.
struct AudioVoice {
    std::uint64_t id = 0;  // a new id is a new start; the same id carries on
    std::shared_ptr<const AudioClip> clip;
    double offset = 0;  // seconds into the clip, used when the voice starts
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;
    Vec3 position{0.0f};  // world space, spatial voices only
    float minDistance = 1;
    float maxDistance = 30;
};

}  // namespace eng
