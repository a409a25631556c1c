#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"

namespace eng {
class Transform;
}

namespace gh {

class DementorKillZoneScript;
class HeroDecHealthDementorScript;

// A dementor's outer volume: an unprotected hero inside loses energy every second while the
// drain effect on them is drawn towards the dementor.
class DecHealhZoneDementor : public eng::Component {
  public:
    eng::Ref<DementorKillZoneScript> demKillZoneScript;
    int dementorActionID = 0;
    int dementorDeadState = 3;
    eng::Ref<eng::Transform> targrtDemPos;
    bool isDecHealth = false;
    bool inDecHealthZone = false;
    eng::Ref<eng::GameObject> decHealthSoundGO;
    // The hero's drain effect; when empty it is looked up on the location script's hero.
    eng::Ref<HeroDecHealthDementorScript> heroDecHealth;

    static constexpr float tickSeconds = 1.0f;

    eng::Transform* spawnAfterDeadPos() const;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    bool wantsFrameCalls() const override { return false; }
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void mantiyaOdel(const std::string& name, bool isHeroMadeEvent);
    void mantiyaSnyal(const std::string& name, bool isHeroMadeEvent);
    void dementorStateChanged(const std::string& name, bool isHeroMadeEvent);

  private:
    bool dementorDead() const;
    void startDraining();
    void stopDraining();
    HeroDecHealthDementorScript* heroEffect();
    eng::Sequence drainClock();
    std::string stateEvent_;
};

}  // namespace gh
