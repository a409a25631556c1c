#pragma once

#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Ray.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

// Static queries on the current physics world. Without one nothing is hit. A ray never hits
// a collider it starts inside, nor the back of a mesh triangle; triggers are skipped unless
// asked for; a direction shorter than 0.00001 hits nothing.
class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = Layers::defaultRaycastMask(),
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity,
                        LayerMask mask = Layers::defaultRaycastMask(),
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Whether anything is hit at all.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = Layers::defaultRaycastMask(),
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              LayerMask mask = Layers::defaultRaycastMask(),
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                                LayerMask mask = Layers::everything(),
                                                QueryTriggers triggers = QueryTriggers::Ignore);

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
