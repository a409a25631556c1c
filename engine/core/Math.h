#pragma once

// Coordinates follow the game's authoring convention: +X right, +Y up, +Z forward.
// Euler angles are degrees, applied Z first, then X, then Y (yaw last), and read back in 0..360.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // linear RGBA, 0..1

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};

Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) {
    return euler(Vec3{x, y, z});
}
// Angles in 0..360 that `euler` turns back into q.
Vec3 eulerAngles(const Quat& q);
// Angle between two rotations in degrees (0..180).
float angle(const Quat& a, const Quat& b);
// Turns `from` towards `to` by at most maxDegrees.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped to 0..1
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat angleAxis(float degrees, const Vec3& axis);
// Wraps an angle into 0..360.
float wrap360(float degrees);
float moveTowards(float current, float target, float maxDelta);
float clamp01(float v);
float lerp(float a, float b, float t);

}  // namespace math
}  // namespace eng
