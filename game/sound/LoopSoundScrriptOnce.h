#pragma once

#include "game/sound/WorldSoundSource.h"

namespace gh {

// A sound that may play when the hero passes: each entry plays it with chance `soundProp`.
class LoopSoundScrriptOnce : public WorldSoundSource {
  public:
    float soundProp = 0.5f;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
    void soundMuteChanged(const std::string& eventName, bool isHeroMadeEvent) override;
};

}  // namespace gh
