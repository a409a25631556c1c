#pragma once

#include "game/core/decEnergyType.h"

namespace eng {
class Transform;
}

namespace gh {

// The hero as creatures hurt it; implemented by the hero, reached through
// LocationManager::Instance->idecHealth.
class IdecHealthHero {
  public:
    virtual ~IdecHealthHero() = default;
    virtual void decHeroEnergyOnDamageEnemy(decEnergyType type, eng::Transform* spawnPos) = 0;
    virtual void decHeroEnergyOnDamageOther(decEnergyType type, eng::Transform* spawnPos) = 0;
    virtual void decEnergyOnDementorTake(eng::Transform* spawnPos) = 0;
};

}  // namespace gh
