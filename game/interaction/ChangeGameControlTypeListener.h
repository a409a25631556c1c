#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interaction/LocationManager.h"

namespace gh {

// Shows its object only in the listed game control types (the mask overlay, the throw
// button ...). It listens while enabled; when `selfGO` is its own object or holds it, hiding
// `selfGO` disables this component too, so then it listens from creation to destruction to
// show the object again when its type comes back.
class ChangeGameControlTypeListener : public eng::Component {
  public:
    std::vector<LocationManager::GameControlType> activeControlType;
    eng::Ref<eng::GameObject> selfGO;

    void awake() override;
    void start() override { apply(); }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void activateMe(bool active);
    void gameControlTypeChanged(const std::string& name, bool isHeroMadeEvent);

  private:
    void apply();
    void listen(bool on);
    bool hidesItself() const;
    bool listening_ = false;
    bool wholeLife_ = false;
};

}  // namespace gh
