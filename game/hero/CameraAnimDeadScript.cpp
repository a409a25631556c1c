/*
 * Holds a camera body kinematic, optionally turning it toward a point every frame, until enableRB
 * hands it to physics. The turn runs only between initOnStart with a position and enableRB, with
 * needRotate as the switch.
 */
#include "game/hero/CameraAnimDeadScript.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"

namespace gh {

void CameraAnimDeadScript::awake() {
    capsRB = getComponent<eng::Rigidbody>();
}

void CameraAnimDeadScript::initOnStart(const eng::Vec3& lookAtPos) {
    if (eng::Rigidbody* rb = capsRB.get()) rb->setIsKinematic(true);
    loockAtOnDeadPos = lookAtPos;
    needRotate = true;
    if (eng::Animator* a = cameraAnimator.get()) a->setInteger("intPar", 1);
}

void CameraAnimDeadScript::initOnStart() {
    if (eng::Rigidbody* rb = capsRB.get()) rb->setIsKinematic(true);
}

void CameraAnimDeadScript::enableRB(bool isKilledByEnemy) {
    if (eng::Rigidbody* rb = capsRB.get()) {
        rb->setIsKinematic(false);
        rb->wakeUp();
    }
    needRotate = false;
    if (isKilledByEnemy)
        if (eng::Animator* a = cameraAnimator.get()) a->setInteger("intPar", 2);
}

void CameraAnimDeadScript::destroyMe() {
    if (!gameObject().isDestroying()) eng::destroy(&gameObject());
}

void CameraAnimDeadScript::update() {
    if (!needRotate) return;
    eng::Transform& t = transform();
    const eng::Vec3 dir = loockAtOnDeadPos - t.position();
    // Normalizing a zero-length vector gives no usable direction, so the rotation is left as it
    // is.
    if (glm::length(dir) < 1e-4f) return;
    const eng::Quat target = eng::math::lookRotation(glm::normalize(dir), eng::Vec3{0, 1, 0});
    // The share turned per frame grows with frame time: at speed 40, a 10 ms frame covers 0.4 of
    // the remaining angle, and the cap stops overshoot from 25 ms up.
    const float k =
        std::min(1.0f, eng::Time::deltaTime() * static_cast<float>(speedRotateToEnemie));
    const eng::Quat q = eng::math::slerp(t.rotation(), target, k);
    t.setRotation(q);
    if (eng::Rigidbody* rb = capsRB.get()) rb->setRotation(q);
}

}  // namespace gh
