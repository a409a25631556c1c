/*
 * Fixes the rotation convention of the math helpers and checks that a Transform's world and local
 * poses agree under a parent.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using eng::Quat;
using eng::Vec3;
namespace m = eng::math;

namespace {
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerAnglesRoundTripInGameConvention) {
    // Yaw turns forward towards +X; positive pitch looks down.
    expectNear(m::euler(0, 90, 0) * m::kForward, {1, 0, 0});
    expectNear(m::euler(30, 0, 0) * m::kForward, {0, -0.5f, 0.8660254f});
    // The angles themselves are compared too, in 0 to 360: 359 may not return as -1. No pitch is
    // 90 or 270, where yaw and roll cannot be told apart.
    const Vec3 cases[] = {{10, 20, 30}, {300, 45, 0}, {59, 359, 0}, {0, 180, 10}, {80, 10, 5}};
    for (const Vec3& e : cases) {
        const Vec3 back = m::eulerAngles(m::euler(e));
        EXPECT_LT(m::angle(m::euler(back), m::euler(e)), 0.01f) << e.x << " " << e.y << " " << e.z;
        expectNear(back, e, 0.01f);
    }
}

TEST(Transform, WorldAndLocalFollowTheParent) {
    eng::World w;
    auto* p = w.createGameObject("p");
    auto* c = w.createGameObject("c", &p->transform());
    p->transform().setPosition({1, 2, 3});
    p->transform().setRotation(m::euler(0, 90, 0));
    c->transform().setLocalPosition({0, 0, 2});
    // Yaw 90 turns the local (0, 0, 2) into (2, 0, 0), and adding the parent's (1, 2, 3) gives (3,
    // 2, 3).
    expectNear(c->transform().position(), {3, 2, 3});
    expectNear(c->transform().forward(), {1, 0, 0});
    c->transform().setPosition({0, 0, 0});
    expectNear(c->transform().position(), {0, 0, 0});
    // Re-parenting keeps the world pose by default.
    c->transform().setParent(nullptr);
    expectNear(c->transform().position(), {0, 0, 0});
    expectNear(c->transform().forward(), {1, 0, 0});
    EXPECT_EQ(p->transform().childCount(), 0u);
}

TEST(Transform, FindByPathAndNoCycles) {
    eng::World w;
    auto* a = w.createGameObject("a");
    auto* b = w.createGameObject("b", &a->transform());
    auto* c = w.createGameObject("c", &b->transform());
    EXPECT_EQ(a->transform().find("b/c"), &c->transform());
    // A path starts at the direct children, and c is a grandchild.
    EXPECT_EQ(a->transform().find("c"), nullptr);
    EXPECT_EQ(eng::GameObject::find("a/b/c"), c);
    // Would make a ring of a, b and c, so the call is refused and a stays a root.
    a->transform().setParent(&c->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(Transform, RotateTowardsAndAngle) {
    const Quat a = m::euler(0, 0, 0), b = m::euler(0, 90, 0);
    EXPECT_NEAR(m::angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(m::angle(m::rotateTowards(a, b, 30), a), 30.0f, 1e-3f);
    // The step of 200 is larger than the 90 between them and stops at b.
    EXPECT_NEAR(m::angle(m::rotateTowards(a, b, 200), b), 0.0f, 1e-3f);
}
