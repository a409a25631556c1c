#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// The loading spinner: three objects turning about z at their own speeds (degrees a frame).
class LoadingAnimScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> rObjGO1, rObjGO2, rObjGO3;
    float speed1 = 0, speed2 = 0, speed3 = 0;
    bool isRotate = false;

    void update() override;
    void startRotate() { isRotate = true; }
    void stopRotate() { isRotate = false; }
};

}  // namespace gh
