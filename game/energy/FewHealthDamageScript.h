#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

namespace gh {

// Low energy felt: the screen edge darkens, the walk slows, breathing grows heavier and at the
// lowest level the heart beats, stepwise by energy level.
class FewHealthDamageScript : public eng::Component {
  public:
    eng::Ref<eng::AudioSource> audioSource;   // breathing
    eng::Ref<eng::AudioSource> audioSource1;  // heartbeat
    eng::Asset<eng::AudioClip> dih1, dih2, dih3, dihMouse;
    bool isMouse = false;
    bool isPlaySound = true;
    bool isHeroNeedSound = false;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }

    void onEnergyCountChange(const std::string&, bool);
    void onSoundMuteChanged(const std::string&, bool);
    void onSoundVolumeChanged(const std::string&, bool);
    void onGameControlTypeChanged(const std::string&, bool);
    void onHeroAliveChanged(const std::string&, bool);

    // The value the edge panel and the walk were last given (tests, console).
    int shownLevel() const { return shownLevel_; }

  private:
    void listen(bool on);
    void applyLevel();
    void playSounds();
    void stopSounds();
    int level() const;
    int shownLevel_ = -1;
};

}  // namespace gh
