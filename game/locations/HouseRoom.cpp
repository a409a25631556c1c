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

void HouseRoom::collect() {
    if (collected_) return;
    for (eng::MeshRenderer* r : gameObject().getComponentsInChildren<eng::MeshRenderer>(true))
        renderers_.push_back({eng::Ref<eng::MeshRenderer>(r), false});
    for (eng::Light* l : gameObject().getComponentsInChildren<eng::Light>(true))
        lights_.push_back({eng::Ref<eng::Light>(l), false});
    collected_ = true;
}

void HouseRoom::setLit(bool lit) {
    collect();
    for (Dark& d : lights_) {
        eng::Light* l = d.light.get();
        if (!l) continue;
        if (!lit && l->enabled()) {
            l->setEnabled(false);
            d.byUs = true;
        } else if (lit && d.byUs) {
            l->setEnabled(true);
            d.byUs = false;
        }
    }
}

void HouseRoom::setShown(bool shown) {
    collect();
    for (Hidden& h : renderers_) {
        eng::MeshRenderer* m = h.renderer.get();
        if (!m) continue;
        if (!shown && m->enabled()) {
            m->setEnabled(false);
            h.byUs = true;
        } else if (shown && h.byUs) {
            m->setEnabled(true);
            h.byUs = false;
        }
    }
}

}  // namespace gh
