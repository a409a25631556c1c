#pragma once

#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Ray.h"
#include "engine/core/System.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;
class Rigidbody;

enum class QueryTriggers { Ignore, Collide };

// The Bullet world of one World. Each physics step (fixedStep, after the components'
// fixedUpdate) it takes in transforms the game changed, steps 0.02 s, writes dynamic bodies
// back to their transforms, and delivers trigger enter/exit and collision enter in the order
// the colliders were created.
class PhysicsSystem : public System {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The most recently created system that still exists, or null.
    static PhysicsSystem* active();

    int order() const override { return -40; }
    void fixedStep() override;

    bool raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers,
                 RaycastHit* hit);
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                       QueryTriggers triggers);
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask,
                                         QueryTriggers triggers);
    // Takes in moved transforms and added or removed parts now. Queries do this by themselves
    // once per frame phase.
    void syncTransforms();
    Vec3 gravity() const;
    void setGravity(const Vec3& g);
    // Pairs formed from now on follow the layer matrix (Physics::ignoreLayerCollision).
    void refreshLayerPairs();

    std::size_t colliderCount() const;

    // Called by the components.
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    // A collider's shape, trigger flag or layer changed: rebuilt and filed again at once.
    void refile(Collider& c);
    void bodyPropertiesChanged(Rigidbody& b);
    void teleport(Rigidbody& b);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
