#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace gh {

// One coin: turned over about its vertical or horizontal axis, it turns towards its target
// rotation at `speed` degrees a second and shows its back while it faces away.
class RotateMonetScript_Item : public eng::Component {
  public:
    int stateVertical = 1;
    int stateHorisontal = 1;
    float speed = 600;
    eng::Quat target{1, 0, 0, 0};
    eng::Ref<eng::GameObject> frontGO;
    eng::Ref<eng::GameObject> backGO;

    void awake() override;
    void update() override;
    void rotateVertikal();
    void rotateHorizontal();
    void rotateVertikalOnStart();
    void rotateHorizontalOnStart();
    bool isComplete() const { return stateVertical == 1 && stateHorisontal == 1; }

  private:
    void showSide();
};

}  // namespace gh
