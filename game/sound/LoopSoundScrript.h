#pragma once

#include "game/sound/WorldSoundSource.h"

namespace gh {

// The ambient loop of a zone: it plays while the hero is inside its trigger.
class LoopSoundScrript : public WorldSoundSource {
  public:
    bool inTrigger = false;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void soundMuteChanged(const std::string& eventName, bool isHeroMadeEvent) override;
};

}  // namespace gh
