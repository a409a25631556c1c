#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace gh {

// On a portal's screen: whether the hero's capsule can see it, by a ray from the screen.
// The portal behind the linked screen renders only then.
class PortalRaycastToHeroScript : public eng::Component {
  public:
    eng::LayerMask layerMask = eng::Layers::everything();
    eng::Ref<eng::GameObject> RaycastTargetGO;
    bool visibleForHero = false;

    bool VisibleForHero() const { return visibleForHero; }

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    // One ray now (also each physics step).
    void check();
};

}  // namespace gh
