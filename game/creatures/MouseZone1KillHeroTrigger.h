#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/creatures/GuardianKillVolume.h"
#include "game/creatures/MouseZone1Script.h"

namespace gh {

// The rat's kill volume: mouse form protects; turning back inside brings a blow at once.
class MouseZone1KillHeroTrigger : public GuardianKillVolume {
  public:
    eng::Ref<MouseZone1Script> generalScript;
    static constexpr float repeatSeconds = 3.0f;

    void onEnable() override;
    void onDisable() override;
    void gameControlTypeChanged(const std::string& name, bool isHeroMadeEvent);

  protected:
    bool heroProtected() const override;
    float repeatInterval() const override { return repeatSeconds; }
    void strikeHero() override {
        if (MouseZone1Script* g = generalScript.get()) g->killHero();
    }
};

}  // namespace gh
