/*
 * Registers HouseRoom and its ten fields by name with the type registry, and marks the type as
 * still for the light bake.
 */
#include "engine/content/TypeRegistry.h"
#include "engine/render/StaticLightBake.h"
#include "game/GameTypes.h"
#include "game/locations/HouseRoom.h"

namespace gh {

void registerHouseTypes() {
    auto& r = eng::TypeRegistry::instance();
    // The quoted names stand apart from the C++ members: renaming a member does not change its
    // registered name, and content that uses that name depends on the string staying as it is.
    r.component<HouseRoom>("HouseRoom")
        .field("roomName", &HouseRoom::roomName)
        .field("place", &HouseRoom::place)
        .field("boundsMin", &HouseRoom::boundsMin)
        .field("boundsMax", &HouseRoom::boundsMax)
        .field("spawnPosition", &HouseRoom::spawnPosition)
        .field("spawnYaw", &HouseRoom::spawnYaw)
        .field("neighbours", &HouseRoom::neighbours)
        .field("doorwayPoints", &HouseRoom::doorwayPoints)
        .field("doorwayNormals", &HouseRoom::doorwayNormals)
        .field("doorwayDoors", &HouseRoom::doorwayDoors);
    // A room's marker is only a description: its lights may still be baked.
    eng::StaticLightBake::addStillType(typeid(HouseRoom));
}

}  // namespace gh
