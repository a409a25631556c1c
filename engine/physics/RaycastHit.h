#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// The nearest thing a ray met. Kept across frames by game code, so the collider is weak: a hit
// on an object destroyed since reads as empty.
struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0;

    explicit operator bool() const { return collider.get() != nullptr; }
    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace eng
