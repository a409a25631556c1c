/*
 * Pushes the ball forward once, then removes it by one of two routes: after lifeTime if it has hit
 * nothing, or destroyDelay seconds after its first collision. Setting hit_ switches the first
 * route off.
 */
#include "game/magic/FrozeBallScript.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"

namespace gh {

void FrozeBallScript::start() {
    startTime = eng::Time::time();
    if (!rb) rb = getComponent<eng::Rigidbody>();
    if (eng::Rigidbody* b = rb.get()) {
        b->wakeUp();
        b->addForce(transform().rotation() * eng::math::kForward, eng::ForceMode::Impulse);
    }
}

void FrozeBallScript::update() {
    if (!hit_ && eng::Time::time() - startTime > lifeTime && !gameObject().isDestroying())
        eng::destroy(&gameObject());
}

void FrozeBallScript::onCollisionEnter(const eng::Collision&) {
    // Later bounces must not start a second countdown.
    if (hit_) return;
    hit_ = true;
    startSequence(destroyLater());
}

eng::Sequence FrozeBallScript::destroyLater() {
    co_await eng::seconds(destroyDelay);
    eng::log::info("Destroy Arrow on delay");
    if (!gameObject().isDestroying()) eng::destroy(&gameObject());
}

}  // namespace gh
