#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IEnergyModel.h"
#include "game/core/decEnergyType.h"

namespace gh {

// The hero's energy: its life and the currency of breaking locks, freeing the faceless one and
// energy-paid magic. Saved at every change under one key shared by both game spaces; every
// change is announced. Energy comes back only through refills, never with time.
class EnergyManager : public eng::Component, public IEnergyModel {
  public:
    enum class EnergyLevel : int {
        full = 0,
        damageLevel1 = 1,
        damageLevel2 = 2,
        damageLevel3 = 3,
        damageLevel4 = 4
    };
    enum class addEnergyType : int { miniGame = 0, rewardAd = 1, simple = 3 };

    // The first one created registers; a later one leaves the slot alone.
    static inline eng::Ref<EnergyManager> Instance;
    static constexpr float startEnergy = 100;
    static constexpr float tempLowEnergy = 0.0f;
    static constexpr const char* currEnergyKey = "CURR_ENERGY_KEY";

    std::array<float, 21> decEnergyCount{};
    std::array<float, 4> addEnergyCount{};
    bool isTempLowEnergyMode = false;

    EnergyManager();
    void awake() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    float GetCurrEnergy() const { return isTempLowEnergyMode ? tempLowEnergy : currEnergy; }
    EnergyLevel getEnergyLevel() const;
    static EnergyLevel levelOf(float energy);
    int energyLevel() const override { return static_cast<int>(getEnergyLevel()); }
    float GetEnergyDecCount(decEnergyType type) const override;
    bool haveEnoughEnergy(decEnergyType type) const override;
    bool decEnergy(decEnergyType type) override;
    int GetEnergyAddCountInt(addEnergyType type) const;
    void addEnergy(addEnergyType type);
    // The refill seam speaks in the enumeration's numbers; unknown ones give nothing.
    int GetEnergyAddCountInt(int type) const override;
    void addEnergyOfType(int type) override;
    void addEnergy(float count) override;
    void setTempLowEnergy();
    void setCurrEnergyAfterTempLowEnergy();
    void onStartNewGameInit() override;
    // Sets the energy as the console and tests do: saved and announced like any change.
    void setEnergy(float e) { CurrEnergy(e); }

  private:
    void CurrEnergy(float e);
    eng::Sequence postChargeLater(decEnergyType type);
    float currEnergy = startEnergy;
    bool registered_ = false;
};

}  // namespace gh
