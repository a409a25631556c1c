#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gh {

// One place cell of the house, as the level generator wrote it: its name, which of the three
// places it belongs to (heroLocationState 1 house, 2 behind the picture, 3 the chest), its box
// and where a hero sent there stands. The console's `rooms` and `goto` read these.
class HouseRoom : public eng::Component {
  public:
    std::string roomName;
    int place = 1;
    eng::Vec3 boundsMin{0.0f}, boundsMax{0.0f};
    eng::Vec3 spawnPosition{0.0f};
    float spawnYaw = 0;
    // The rooms seen through this one's doorways and arches.
    std::vector<std::string> neighbours;
    // Per doorway, in the order of `neighbours`: its centre on the floor, the way through it
    // (out of this room) and the door hanging in it ("" for an arch).
    std::vector<eng::Vec3> doorwayPoints, doorwayNormals;
    std::vector<std::string> doorwayDoors;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void onDisable() override;

    bool contains(const eng::Vec3& p) const;
    // The rooms of the loaded scenes, in scene order.
    static const std::vector<HouseRoom*>& all();
    static HouseRoom* find(const std::string& name);
};

}  // namespace gh
