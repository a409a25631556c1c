/*
 * Keeps one program-wide list of enabled lights: onEnable adds a light once, onDisable drops it,
 * and enabledLights returns the live list.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<Light*>& registry() {
    static std::vector<Light*> v;
    return v;
}
}  // namespace

// The list holds raw pointers, so a light destroyed while enabled must leave it here.
Light::~Light() {
    auto& v = registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Light::onEnable() {
    auto& v = registry();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Light::onDisable() {
    auto& v = registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<Light*>& Light::enabledLights() {
    return registry();
}

}  // namespace eng
