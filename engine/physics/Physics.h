#pragma once

#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Ray.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

// Static queries on the current physics world. Without one nothing is hit. A ray never hits
// a collider it starts inside, nor the back of a mesh triangle; a direction shorter than
// 0.00001 hits nothing. Whether trigger volumes are hit is every query's own choice (a touch
// target may be a trigger, a floor probe must not stop at one), so there is no default for it.
class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                        QueryTriggers triggers);
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance, LayerMask mask, QueryTriggers triggers);
    // Whether anything is hit at all.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        LayerMask mask, QueryTriggers triggers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                              QueryTriggers triggers);
    static std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                QueryTriggers triggers);

    static Vec3 gravity();
    static void setGravity(const Vec3& g);
    static void syncTransforms();

    // The layer collision matrix, shared by every world (like project settings).
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);
    static bool layersCollide(int a, int b) { return !getIgnoreLayerCollision(a, b); }
    static void resetLayerCollisions();
};

}  // namespace eng
