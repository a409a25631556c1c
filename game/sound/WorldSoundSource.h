#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

namespace gh {

// What the world's own audio sources share: they sound at the player's sound volume and obey
// the sound mute; the ones that follow later changes hear them on the bus while enabled.
class WorldSoundSource : public eng::Component {
  public:
    eng::Ref<eng::AudioSource> audioSorse;
    bool isSoundMuted = false;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void onDisable() override;

    virtual void soundMuteChanged(const std::string& eventName, bool isHeroMadeEvent) = 0;
    void soundVolumeChanged(const std::string& eventName, bool isHeroMadeEvent);

  protected:
    // Subscribe from the first frame on (and on every enable after it).
    virtual bool listensFromStart() const { return true; }
    void listen(bool on);
    void applyVolume();
    void play();
    void stop();

  private:
    bool listening_ = false;
};

}  // namespace gh
