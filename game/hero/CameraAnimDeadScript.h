#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Rigidbody;
}  // namespace eng

namespace gh {

// The death camera: held still (optionally turning toward the killer), then let fall.
class CameraAnimDeadScript : public eng::Component {
  public:
    eng::Ref<eng::Rigidbody> capsRB;
    eng::Vec3 loockAtOnDeadPos{0.0f};
    int speedRotateToEnemie = 40;
    bool needRotate = false;
    eng::Ref<eng::Animator> cameraAnimator;

    void awake() override;
    void update() override;

    void initOnStart(const eng::Vec3& lookAtPos);
    void initOnStart();
    void enableRB(bool isKilledByEnemy);
    void destroyMe();
};

}  // namespace gh
