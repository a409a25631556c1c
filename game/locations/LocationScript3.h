#pragma once

#include "engine/core/Ref.h"
#include "game/locations/LocationScriptBasic.h"

namespace gh {

// The location script of the second game space: it has no scripted reactions, it only logs
// what was pressed.
class LocationScript3 : public LocationScriptBasic {
  public:
    eng::Ref<eng::GameObject> heroGO;
    eng::Ref<eng::GameObject> heroSpawnPositionOnStartGO;

    void objectPressed(const std::string& pressedObjName) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
