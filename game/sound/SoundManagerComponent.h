#pragma once

#include "engine/core/Component.h"

namespace gh {

// Lets scene controls (the settings menu's sliders and switches, buttons) reach the sound
// manager through bound operations.
class SoundManagerComponent : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    void PlaySound(int sInd);
    void PlaySoundNotPausable(int sInd);
    void ChangeSoundVolume(float v);
    void ChangeMusicVolume(float v);
    void ToggleMusicMuted();
    void ToggleSoundMuted();
};

}  // namespace gh
