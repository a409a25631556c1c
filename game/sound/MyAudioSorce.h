#pragma once

#include "game/sound/WorldSoundSource.h"

namespace gh {

// A source that plays for as long as its object is active (unless the sound is muted).
class MyAudioSorce : public WorldSoundSource {
  public:
    void onEnable() override;
    void soundMuteChanged(const std::string& eventName, bool isHeroMadeEvent) override;

  protected:
    bool listensFromStart() const override { return false; }
};

}  // namespace gh
