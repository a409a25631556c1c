#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/locations/GameSpaceStarter.h"
#include "game/locations/LocationScript3.h"
#include "game/locations/LocationScriptBasic.h"

namespace gh {

void registerLocationsTypes() {
    auto& r = eng::TypeRegistry::instance();
    // A scene whose space has no scripted logic of its own carries the bare base.
    r.component<LocationScriptBasic>("LocationScriptBasic");
    r.component<LocationScript3>("LocationScript3")
        .field("heroGO", &LocationScript3::heroGO)
        .field("heroSpawnPositionOnStartGO", &LocationScript3::heroSpawnPositionOnStartGO);
    r.component<GameSpaceStarter>("GameSpaceStarter").field("space", &GameSpaceStarter::space);
}

}  // namespace gh
