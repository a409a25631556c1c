#pragma once

#include "game/core/decEnergyType.h"

namespace gh {

// What the settings and the touch actions need of the energy model; the energy model
// attaches itself through Seam<IEnergyModel> when it is created.
class IEnergyModel {
  public:
    static constexpr const char* seamName = "energy model";
    virtual ~IEnergyModel() = default;
    virtual void onStartNewGameInit() = 0;
    virtual void addEnergy(float count) = 0;
    virtual bool haveEnoughEnergy(decEnergyType type) const = 0;
    // True when the hero is out of energy afterwards.
    virtual bool decEnergy(decEnergyType type) = 0;
    virtual float GetEnergyDecCount(decEnergyType type) const = 0;
    // `EnergyManager.EnergyLevel` as a number: 0 full .. 4 damageLevel4. The hero's walking
    // speed and step animation follow it; a model without levels reads full.
    virtual int energyLevel() const { return 0; }
    // `EnergyManager.addEnergyType`: the refills, 0 miniGame, 1 rewardAd, 3 simple. A model
    // with a table of its own overrides both; these are the game's amounts.
    virtual int GetEnergyAddCountInt(int addEnergyType) const {
        return gameEnergyAddCount(addEnergyType);
    }
    static int gameEnergyAddCount(int addEnergyType) {
        constexpr int amounts[] = {50, 50, 0, 25};
        return addEnergyType >= 0 && addEnergyType < 4 ? amounts[addEnergyType] : 0;
    }
    virtual void addEnergyOfType(int addEnergyType) {
        addEnergy(static_cast<float>(GetEnergyAddCountInt(addEnergyType)));
    }
};

}  // namespace gh
