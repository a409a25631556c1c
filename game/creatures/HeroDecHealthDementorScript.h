#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
}

namespace gh {

// On the hero: the drain effect a dementor draws out of them, kept pointing at the dementor
// while the drain lasts.
class HeroDecHealthDementorScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> MagiyaContGO;
    bool isDecHealth = false;
    eng::Vec3 rotateTargetPos{0.0f};
    // When the effect is not a child of the hero, it is kept where this stands.
    eng::Ref<eng::Transform> followTransform;

    void start() override;
    void update() override;
    void startDecHealth(const eng::Vec3& p);
    void endDecHealth();
};

}  // namespace gh
