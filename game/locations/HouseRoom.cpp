/*
 * Keeps the enabled rooms in one list that all() and find() read; a room enters it on enable and
 * leaves it on disable.
 */
#include "game/locations/HouseRoom.h"

#include <algorithm>

namespace gh {

namespace {
std::vector<HouseRoom*>& registry() {
    static std::vector<HouseRoom*> v;
    return v;
}
}  // namespace

void HouseRoom::onEnable() {
    registry().push_back(this);
}

void HouseRoom::onDisable() {
    auto& v = registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Upper bounds are exclusive: with neighbours spanning x 0..4 and 4..8, a point at x = 4 belongs
// to the second alone.
bool HouseRoom::contains(const eng::Vec3& p) const {
    // The hero's origin stands half a metre above the floor it walks on.
    return p.x >= boundsMin.x && p.x < boundsMax.x && p.z >= boundsMin.z && p.z < boundsMax.z &&
           p.y >= boundsMin.y - 0.3f && p.y < boundsMax.y;
}

const std::vector<HouseRoom*>& HouseRoom::all() {
    return registry();
}

HouseRoom* HouseRoom::find(const std::string& name) {
    for (HouseRoom* r : registry())
        if (r->roomName == name) return r;
    return nullptr;
}

}  // namespace gh
