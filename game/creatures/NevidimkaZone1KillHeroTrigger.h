#pragma once

#include "engine/core/Ref.h"
#include "game/creatures/GuardianKillVolume.h"
#include "game/creatures/NevidimkaZone1Script.h"

namespace gh {

// The invisible one's kill volume: nothing protects from it; a blow every 3 seconds.
class NevidimkaZone1KillHeroTrigger : public GuardianKillVolume {
  public:
    eng::Ref<NevidimkaZone1Script> generalScript;
    static constexpr float repeatSeconds = 3.0f;

  protected:
    float repeatInterval() const override { return repeatSeconds; }
    void strikeHero() override {
        if (NevidimkaZone1Script* g = generalScript.get()) g->killHero();
    }
};

}  // namespace gh
