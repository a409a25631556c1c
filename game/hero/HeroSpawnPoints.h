#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// The spawn points of a play scene, on the hero's location object, for as long as the main
// location script (which owns them in the house) is not there.
class HeroSpawnPoints : public eng::Component {
  public:
    eng::Ref<eng::GameObject> startSpawnPointGO, cameraK1SpawnPointGO, zaKartinoySpawnPointGO,
        sundukSpawnPointGO;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
