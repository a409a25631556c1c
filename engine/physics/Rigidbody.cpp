/*
 * Holds a body's settings and passes them on to Bullet. The setters store a clamped value and,
 * while the body is registered, tell the physics system, which has access to applyProperties to
 * write all settings into the Bullet body together. Velocity lives in two places: in Bullet while
 * the body is registered, and in the kept fields otherwise, so it can be set before the body is
 * simulated. Position and rotation belong to the transform, and the system is told of a jump after
 * the transform has changed.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

namespace {
// A drag of d slows a body by the factor 1 / (1 + d * dt) per step; Bullet wants the share of
// velocity lost per second.
float damping(float drag, float dt) {
    // Bullet multiplies velocity by (1 - damping)^dt each step, so the per-step factor is raised
    // to 1 / dt here. Drag 1 at dt 0.02 gives 1 - (1 / 1.02)^50, about 0.63, and Bullet's step
    // then yields 1 / 1.02 again.
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (registered_ && system_) system_->remove(*this);
}

void Rigidbody::onEnable() {
    if (!system_) system_ = &World::current().requireSystem<PhysicsSystem>();
    system_->add(*this);
}

void Rigidbody::onDisable() {
    if (system_) system_->remove(*this);
}

void Rigidbody::setMass(float m) {
    // Mass must stay above zero: addForce divides by it, and Bullet takes a mass of 0 as
    // immovable.
    mass_ = std::max(m, 1e-4f);
    if (registered_) system_->bodyPropertiesChanged(*this);
}

void Rigidbody::setDrag(float d) {
    drag_ = std::max(0.0f, d);
    if (registered_) system_->bodyPropertiesChanged(*this);
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    if (registered_) system_->bodyPropertiesChanged(*this);
}

void Rigidbody::setUseGravity(bool g) {
    if (g == useGravity_) return;
    useGravity_ = g;
    if (registered_) system_->bodyPropertiesChanged(*this);
}

void Rigidbody::setIsKinematic(bool k) {
    if (k == isKinematic_) return;
    isKinematic_ = k;
    // Clears the kept speeds too, so an old velocity does not return when the body becomes dynamic
    // again.
    if (k) velocity_ = angularVelocity_ = Vec3{0.0f};
    if (registered_) system_->bodyPropertiesChanged(*this);
}

void Rigidbody::setFreezeRotation(bool f) {
    if (f == freezeRotation_) return;
    freezeRotation_ = f;
    if (registered_) system_->bodyPropertiesChanged(*this);
}

void Rigidbody::setFriction(float f) {
    f = std::max(0.0f, f);
    if (f == friction_) return;
    friction_ = f;
    if (registered_) system_->bodyPropertiesChanged(*this);
}

void Rigidbody::applyProperties(const Vec3& worldGravity) {
    btRigidBody& b = *body_;
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    const bool parts = compound_->getNumChildShapes() > 0;
    if (isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // Without parts there is no shape to work the inertia out from, and zero would keep the
        // body from turning. A solid ball has 2/5 * m * r^2, which for r = 0.5 is 0.1 * m.
        btVector3 inertia(0, 0, 0);
        if (parts)
            compound_->calculateLocalInertia(mass_, inertia);
        else
            inertia.setValue(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);  // a 0.5 m ball
        b.setMassProps(mass_, inertia);
    }
    // Must follow setMassProps, which marks a body of mass 0 as static. Writing back the flags
    // gathered above removes that mark and leaves a kinematic body kinematic.
    b.setCollisionFlags(flags);
    b.forceActivationState(DISABLE_DEACTIVATION);
    b.setAngularFactor(freezeRotation_ ? 0.0f : 1.0f);
    // A zero angular factor blocks new spin but does not stop the spin already there.
    if (freezeRotation_) b.setAngularVelocity(btVector3(0, 0, 0));
    int rflags = b.getFlags();
    // Without this flag Bullet would give the body the world's gravity again when it is added to
    // the world.
    rflags =
        useGravity_ ? (rflags & ~BT_DISABLE_WORLD_GRAVITY) : (rflags | BT_DISABLE_WORLD_GRAVITY);
    b.setFlags(rflags);
    // Comes after the mass is set, because Bullet stores gravity as a force, worked out from the
    // current mass.
    b.setGravity(useGravity_ ? bt::vec(worldGravity) : btVector3(0, 0, 0));
    const float dt = World::exists() ? World::current().clock().fixedDeltaTime : 0.02f;
    b.setDamping(damping(drag_, dt), damping(angularDrag_, dt));
    b.setFriction(friction_);
    b.setRestitution(0);
    // Small fast things (a thrown ball) would pass through thin walls between two steps.
    float smallest = 0;
    if (parts) {
        btVector3 mn, mx;
        compound_->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 e = mx - mn;
        smallest = std::min({e.x(), e.y(), e.z()});
    }
    // A body 0.2 across at its thinnest is swept once it moves more than 0.1 in a step, which is 5
    // m/s at 0.02 s. The sweep uses a ball of radius 0.08, which is less than half the thickness.
    // Larger bodies and those without parts get threshold 0, which turns the sweep off.
    if (smallest > 0 && smallest < 0.5f) {
        b.setCcdMotionThreshold(smallest * 0.5f);
        b.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        b.setCcdMotionThreshold(0);
    }
    // setMassProps changes just the local inertia; this brings the world-space tensor in line with
    // it.
    b.updateInertiaTensor();
}

Vec3 Rigidbody::velocity() const {
    return registered_ && body_ ? bt::vec(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (isKinematic_) return;
    velocity_ = v;
    if (registered_ && body_) {
        body_->setLinearVelocity(bt::vec(v));
        body_->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return registered_ && body_ ? bt::vec(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (isKinematic_ || freezeRotation_) return;
    angularVelocity_ = w;
    if (registered_ && body_) {
        body_->setAngularVelocity(bt::vec(w));
        body_->activate(true);
    }
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
    if (isKinematic_) return;
    if (!registered_ || !body_) {
        // Not simulated yet: only the instant changes can be kept.
        if (mode == ForceMode::Impulse)
            velocity_ += f / mass_;
        else if (mode == ForceMode::VelocityChange)
            velocity_ += f;
        // Force and Acceleration are dropped here, since they act over a step and no step is
        // running for this body. An impulse of 10 on mass 2 is kept as a velocity change of 5.
        return;
    }
    body_->activate(true);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(bt::vec(f));
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first makes the result
            // independent of it: 3 on mass 2 is a force of 6, again an acceleration of 3.
            body_->applyCentralForce(bt::vec(f * mass_));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(bt::vec(f));
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + bt::vec(f));
            break;
    }
}

Vec3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::setPosition(const Vec3& p) {
    transform().setPosition(p);
    if (registered_) system_->teleport(*this);
}

Quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::setRotation(const Quat& q) {
    transform().setRotation(q);
    if (registered_) system_->teleport(*this);
}

void Rigidbody::wakeUp() {
    if (registered_ && body_) body_->activate(true);
}

}  // namespace eng
