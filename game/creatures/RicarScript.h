#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

namespace gh {

// The knight: the hum of its raised sword, and the poses its animation events move it to.
class RicarScript : public eng::Component {
  public:
    eng::Ref<eng::AudioSource> audioSorce;
    bool isSoundMuted = false;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void onDisable() override;
    void start() override;

    void endPodmMechAnim();
    void stopAudioNaGotove();
    void endOpuskaetMechAnim();
    void endRubitAnimAnim();
    void soundMuteChanged(const std::string& name, bool isHeroMadeEvent);
    void soundVolumeChanged(const std::string& name, bool isHeroMadeEvent);

  private:
    void setIntPar(int v);
};

}  // namespace gh
