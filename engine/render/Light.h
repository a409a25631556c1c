#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// A light source: point and spot lights reach `range` units; a directional light shines
// along its object's forward everywhere. Each drawn object takes the eight point or spot
// lights that reach it most, and the brightest directional light.
class Light final : public Component {
  public:
    enum class Type { Point, Spot, Directional };

    ~Light() override;
    bool wantsFrameCalls() const override { return false; }

    Type type = Type::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // full cone, degrees
    // May its shadows be baked into static geometry? Only lights that nothing can move or
    // switch are (see StaticLightBake); false keeps a light out of the bake.
    bool baked = true;
    // Set while the scene's bake holds this light's shadows.
    bool inBake = false;

    static const std::vector<Light*>& enabledLights();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
