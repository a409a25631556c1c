/*
 * Rotation and angle helpers over glm that take and return degrees and work in radians inside.
 * euler and eulerAngles both rest on the order Ry * Rx * Rz, so changing one alone breaks the
 * round trip. rotateTowards combines angle and slerp.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng::math {

Quat euler(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3{1, 0, 0});
    const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3{0, 1, 0});
    const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3{0, 0, 1});
    return qy * qx * qz;
}

float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 after the addition, and becomes 0 here.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 eulerAngles(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // In this order the element equals -sin(x); the clamp below keeps rounding from pushing asin
    // out of its domain.
    const float r12 = m[2][1];
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        z = 0.0f;
        // Only the difference of yaw and roll is left here: euler(90, 50, 20) reads back as (90,
        // 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

float angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence abs; min keeps acos from returning NaN.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations closer than about 0.16 degrees count as equal, so rotateTowards then lands exactly
    // on its target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float total = angle(from, to);
    if (total <= 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // Forward is parallel to up, so their cross product vanishes; the X axis stands in for up.
    // Forward itself must not be zero.
    if (glm::dot(r, r) < 1e-10f) r = glm::cross(Vec3{1, 0, 0}, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

}  // namespace eng::math
