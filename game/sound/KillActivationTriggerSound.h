#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

namespace gh {

// Plays its own source at the player's sound volume when the scene says (an animation event).
class KillActivationTriggerSound : public eng::Component {
  public:
    eng::Ref<eng::AudioSource> audioSorse;
    void playActivationSound();
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
