/*
 * Ties a collider component to the physics system and lets it be ray-tested alone. Enabling adds
 * it to the system and disabling removes it; a change of trigger state or shape refiles it while
 * it is registered. The single ray test uses a temporary Bullet object at the current transform,
 * so it does not depend on where the physics world last placed the collider.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::Collider() = default;

Collider::~Collider() {
    if (registered_ && system_) system_->remove(*this);
}

void Collider::onEnable() {
    if (!system_) system_ = &World::current().requireSystem<PhysicsSystem>();
    system_->add(*this);
}

void Collider::onDisable() {
    if (system_) system_->remove(*this);
}

void Collider::setIsTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    // A trigger and a solid part live in different places.
    if (registered_ && system_) system_->refile(*this);
}

void Collider::shapeChanged() {
    shapeStale_ = true;
    if (registered_ && system_) system_->refile(*this);
}

bool Collider::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!shape_ || !registered_) return false;
    const float len = glm::length(ray.direction);
    // Written as a negated test so that a NaN distance is refused too.
    if (len < 1e-5f || !(maxDistance > 0)) return false;
    const Vec3 dir = ray.direction / len;
    // The cap keeps an infinite maxDistance from giving an infinite end point.
    const float dist = std::min(maxDistance, 1e5f);
    const btVector3 from = bt::vec(ray.origin), to = bt::vec(ray.origin + dir * dist);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionObject probe;
    probe.setCollisionShape(shape_.get());
    probe.setWorldTransform(
        bt::pose(transform().transformPoint(localCenter()), transform().rotation()));
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &probe,
                                    shape_.get(), probe.getWorldTransform(), cb);
    // A hit at the very start of the ray, or on a face turned away from it as seen from inside the
    // shape, counts as a miss.
    if (!cb.hasHit() || cb.m_closestHitFraction <= 1e-6f) return false;
    const Vec3 n = glm::normalize(bt::vec(cb.m_hitNormalWorld));
    if (glm::dot(n, dir) > 0) return false;
    hit.collider.reset(const_cast<Collider*>(this));
    hit.point = bt::vec(cb.m_hitPointWorld);
    hit.normal = n;
    // The fraction runs from 0 to 1 along the ray: 0.25 of a 40 unit ray is distance 10.
    hit.distance = cb.m_closestHitFraction * dist;
    return true;
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

}  // namespace eng
