#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interaction/LocationManager.h"

namespace gh {

// Shows its object only in the listed game control types (the mask overlay, the throw
// button ...).
class ChangeGameControlTypeListener : public eng::Component {
  public:
    std::vector<LocationManager::GameControlType> activeControlType;
    eng::Ref<eng::GameObject> selfGO;

    void start() override { apply(); }
    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }

    void activateMe(bool active);
    void gameControlTypeChanged(const std::string& name, bool isHeroMadeEvent);

  private:
    void apply();
};

}  // namespace gh
