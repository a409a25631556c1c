#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

namespace gh {

// Sets its own source to the player's sound volume once, on the first frame, and silences it
// when the sound is muted; later changes are not followed.
class SimpleAudioScript : public eng::Component {
  public:
    eng::Ref<eng::AudioSource> audioSorse;
    void start() override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
