#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/creatures/AtrohahZone1Script.h"
#include "game/creatures/GuardianKillVolume.h"

namespace gh {

// The atronah's kill volume: the mantle protects; taking it off inside brings a blow at once.
class AtronahKillZoneScript : public GuardianKillVolume {
  public:
    eng::Ref<AtrohahZone1Script> generalScript;
    static constexpr float repeatSeconds = 2.0f;

    void onEnable() override;
    void onDisable() override;
    void gameControlTypeChanged(const std::string& name, bool isHeroMadeEvent);

  protected:
    bool heroProtected() const override;
    float repeatInterval() const override { return repeatSeconds; }
    void strikeHero() override {
        if (AtrohahZone1Script* g = generalScript.get()) g->killHero();
    }
};

}  // namespace gh
