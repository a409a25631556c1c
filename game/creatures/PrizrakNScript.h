#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

namespace gh {

// A ghost of the house that is a dementor in truth: through the mask the dementor shows.
class PrizrakNScript : public eng::Component {
  public:
    int type = 1;
    eng::Ref<eng::Animator> prizarkAnimator;
    eng::Ref<eng::GameObject> prizrakNGo, dementorSkinGo;
    eng::Vec3 targetToRotate{0.0f};
    // The hero it faces; the house's hero when empty.
    eng::Ref<eng::Transform> heroTransform;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void gameControlTypeChanged(const std::string& name, bool isHeroMadeEvent);
    void prizrakSetParitPortal();
    void prizraTransformTodemebtor();

  private:
    eng::Sequence applyNextFrame();
    void apply();
};

}  // namespace gh
