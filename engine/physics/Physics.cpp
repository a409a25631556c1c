/*
 * Passes physics queries, gravity and transform syncing on to the active PhysicsSystem, and
 * answers with no hit, an empty list or a default when there is none. The layer matrix is kept
 * here and not in a system, so it can be set before a system exists and outlives it. A change to
 * it makes the active system build its collision pairs anew.
 */
#include "engine/physics/Physics.h"

#include <array>

namespace eng {

namespace {
// Bit b of row a set: layers a and b do not collide.
std::array<LayerMask, Layers::kCount>& ignored() {
    // Starts all zero, so layers collide until told otherwise.
    static std::array<LayerMask, Layers::kCount> m{};
    return m;
}
bool validLayer(int l) {
    return l >= 0 && l < Layers::kCount;
}
}  // namespace

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    PhysicsSystem* s = PhysicsSystem::active();
    return s && s->raycast(ray, maxDistance, mask, triggers, &hit);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    return raycast(Ray{origin, direction}, hit, maxDistance, mask, triggers);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    PhysicsSystem* s = PhysicsSystem::active();
    return s && s->raycast(Ray{origin, direction}, maxDistance, mask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) {
    PhysicsSystem* s = PhysicsSystem::active();
    return s ? s->raycastAll(ray, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
    PhysicsSystem* s = PhysicsSystem::active();
    return s ? s->overlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

// The fallback equals the gravity a new PhysicsSystem starts with.
Vec3 Physics::gravity() {
    PhysicsSystem* s = PhysicsSystem::active();
    return s ? s->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(const Vec3& g) {
    if (PhysicsSystem* s = PhysicsSystem::active()) s->setGravity(g);
}

void Physics::syncTransforms() {
    if (PhysicsSystem* s = PhysicsSystem::active()) s->syncTransforms();
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a) || !validLayer(b)) return;
    auto& m = ignored();
    // Both rows change together to keep the matrix symmetric: ignoring 3 and 5 sets bit 5 of row 3
    // and bit 3 of row 5, so a lookup may name the layers in either order.
    if (ignore) {
        m[a] |= Layers::bit(b);
        m[b] |= Layers::bit(a);
    } else {
        m[a] &= ~Layers::bit(b);
        m[b] &= ~Layers::bit(a);
    }
    // Pairs that already exist were let through under the old matrix.
    if (PhysicsSystem* s = PhysicsSystem::active()) s->refreshLayerPairs();
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
    // A layer out of range ignores nothing, so layersCollide is true for it.
    if (!validLayer(a) || !validLayer(b)) return false;
    return (ignored()[a] & Layers::bit(b)) != 0;
}

void Physics::resetLayerCollisions() {
    ignored().fill(0);
    if (PhysicsSystem* s = PhysicsSystem::active()) s->refreshLayerPairs();
}

}  // namespace eng
