#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace gh {

// A view camera that shows only while it has a line of sight: while the hero stands in this
// object's trigger volume, a ray from here to "shkafCameraRaycastTarget" switches the camera
// on when it reaches the target and off when anything else is in the way. Outside the volume
// the view keeps its last state.
class SkafCameraRaycaterScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> cameraGO;
    eng::Ref<eng::GameObject> RaycastTargetGO;
    bool isHeroInRaycastTrigger = false;
    eng::Ref<eng::GameObject> viewGO;  // not read

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    bool viewShown() const;

  private:
    void show(bool on);
    eng::LayerMask layerMask_ = eng::Layers::everything();
};

}  // namespace gh
