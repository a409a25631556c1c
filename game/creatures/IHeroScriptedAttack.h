#pragma once

#include "engine/core/Math.h"
#include "game/core/decEnergyType.h"

namespace eng {
class Transform;
}

namespace gh {

// The hero's scripted kill: the view is taken away and turned to `lookAtPos`, the blow lands
// after `delay`, and the hero wakes at `spawn`. The house hero attaches itself through
// Seam<IHeroScriptedAttack>; until it does, a dementor's kill is one debug line.
class IHeroScriptedAttack {
  public:
    static constexpr const char* seamName = "hero scripted attack";
    virtual ~IHeroScriptedAttack() = default;
    virtual void DamageHeroAndMoveTCell(const eng::Vec3& lookAtPos, eng::Transform* spawn,
                                        float delay, decEnergyType type) = 0;
};

}  // namespace gh
