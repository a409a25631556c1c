#pragma once

#include "engine/core/Ref.h"
#include "game/creatures/GuardianKillVolume.h"
#include "game/creatures/MnogolikZone0Script.h"

namespace gh {

// The zone 0 guardian's kill volume: nothing protects from it; a blow every 4 seconds.
class MnogolikZone0KillHeroTrigger : public GuardianKillVolume {
  public:
    eng::Ref<MnogolikZone0Script> generalScript;
    static constexpr float repeatSeconds = 4.0f;

  protected:
    float repeatInterval() const override { return repeatSeconds; }
    void strikeHero() override {
        if (MnogolikZone0Script* g = generalScript.get()) g->killHero();
    }
};

}  // namespace gh
