#pragma once

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;

// What onCollisionEnter receives: the other side of a new contact. Valid during the call.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the body it belongs to, if any
    GameObject* gameObject = nullptr;
    Vec3 point{0.0f};   // world contact point
    Vec3 normal{0.0f};  // points from the other collider towards this one
    // This side's velocity minus the other side's, taken before the step resolved the contact.
    Vec3 relativeVelocity{0.0f};
};

}  // namespace eng
