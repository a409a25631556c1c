#pragma once

// Conversions between the engine's maths and Bullet's; private to the physics module.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace eng::bt {

inline btVector3 vec(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion quat(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat quat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform pose(const Vec3& p, const Quat& q) {
    return btTransform(quat(q), vec(p));
}

// Absolute world scale; a zero axis is kept tiny so shapes stay valid.
inline Vec3 absScale(const Transform& t) {
    Vec3 s = glm::abs(t.lossyScale());
    return glm::max(s, Vec3{1e-4f});
}

}  // namespace eng::bt
