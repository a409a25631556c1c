/*
 * Checks the camera's arithmetic without drawing anything: rays, view and projection matrices,
 * conversions between viewport, screen and world, the frustum, and the slanted near plane used for
 * portals. The fixture gives one camera a moved and turned pose, so that a swapped axis or a lost
 * sign shows up. Expected values follow from a 1024 x 576 screen and, where the field of view
 * matters, from its default of 60 degrees upright.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

using eng::Bounds;
using eng::Camera;
using eng::Vec3;
using eng::Vec4;
namespace m = eng::math;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraMath : ::testing::Test {
    eng::World world;
    Camera* cam = nullptr;
    void SetUp() override {
        eng::Screen::set(1024, 576);
        auto* go = world.createGameObject("cam");
        go->transform().setPosition({1, 2, 3});
        go->transform().setRotation(m::euler(20, 35, 0));
        cam = go->addComponent<Camera>();
    }
    // The screen size is shared by all tests in the process, and one test here changes it.
    void TearDown() override { eng::Screen::set(1024, 576); }
};

}  // namespace

TEST_F(CameraMath, ScreenCentreRayRunsAlongTheCameraForward) {
    const auto r =
        cam->screenPointToRay({eng::Screen::width() / 2.0f, eng::Screen::height() / 2.0f});
    expectNear(r.direction, cam->transform().forward());
    // It starts on the near plane.
    expectNear(r.origin,
               cam->transform().position() + cam->transform().forward() * cam->nearClipPlane);
    // A corner ray leans right and up from the forward axis, by half the field of view up.
    const auto corner = cam->screenPointToRay({1024, 576});
    // Turned back into the camera's own axes, where forward is +z. The angle is measured in the
    // upright plane alone, so the ray's lean to the right does not add to it.
    const Vec3 local = glm::inverse(cam->transform().rotation()) * corner.direction;
    EXPECT_GT(local.x, 0);
    EXPECT_GT(local.y, 0);
    EXPECT_NEAR(std::atan2(local.y, local.z) * m::kRad2Deg, 30.0f, 0.01f);
}

// Objects look along +z but eye space looks along -z, so a point 5 ahead lands at z = -5, while
// right stays +x.
TEST_F(CameraMath, ViewMatrixMirrorsForwardIntoMinusZ) {
    const Vec3 ahead = cam->transform().position() + cam->transform().forward() * 5.0f;
    const Vec4 eye = cam->viewMatrix() * Vec4(ahead, 1);
    expectNear(Vec3(eye), {0, 0, -5});
    const Vec4 right =
        cam->viewMatrix() * Vec4(cam->transform().position() + cam->transform().right(), 1);
    expectNear(Vec3(right), {1, 0, 0});
}

// Viewport x and y run from 0 to 1 over the picture and z is a depth in world units. The last case
// lies off the screen on purpose: the conversions must carry on past the edges, not clamp. As an
// example, viewport (0.25, 0.8) is pixel (256, 460.8).
TEST_F(CameraMath, ViewportAndScreenPointsRoundTrip) {
    struct Case {
        Vec3 viewport;
    } cases[] = {
        {{0.5f, 0.5f, 4}}, {{0, 0, 1}}, {{1, 1, 10}}, {{0.25f, 0.8f, 0.5f}}, {{1.3f, -0.2f, 7}}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (const auto& c : cases) {
            const Vec3 w = cam->viewportToWorldPoint(c.viewport);
            expectNear(cam->worldToViewportPoint(w), c.viewport);
            const Vec3 s = cam->worldToScreenPoint(w);
            expectNear(s, {c.viewport.x * 1024, c.viewport.y * 576, c.viewport.z}, 0.05f);
            expectNear(cam->screenToWorldPoint(s), w);
        }
    }
    // The depth is the distance along the view axis, not to the eye.
    cam->orthographic = false;
    // At depth 3 the right edge is 3 tan(30) * 1024/576 = 3.08 to the side, so this point is about
    // 4.3 from the eye; an answer of 3 can only be the depth along the axis.
    const Vec3 side = cam->viewportToWorldPoint({1, 0.5f, 3});
    EXPECT_NEAR(glm::dot(side - cam->transform().position(), cam->transform().forward()), 3.0f,
                1e-3f);
}

TEST_F(CameraMath, PixelRectAndAspectFollowTheTarget) {
    EXPECT_NEAR(cam->aspect(), 1024.0f / 576.0f, 1e-5f);
    // The rect is in fractions of the target, so this one is the lower right quarter, and viewport
    // x 0 falls on pixel 512.
    cam->rect = {0.5f, 0, 0.5f, 0.5f};
    EXPECT_EQ(cam->pixelRect(), Vec4(512, 0, 512, 288));
    EXPECT_NEAR(cam->worldToScreenPoint(cam->viewportToWorldPoint({0, 0, 2})).x, 512.0f, 0.05f);
    cam->rect = {0, 0, 1, 1};
    // A target texture takes the place of the screen in these sizes. Resizing it, or dropping it
    // again, takes effect at the next query with no call to the camera.
    cam->targetTexture = std::make_shared<eng::RenderTexture>(200, 100);
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_EQ(cam->pixelHeight(), 100);
    EXPECT_NEAR(cam->aspect(), 2.0f, 1e-5f);
    cam->targetTexture->setSize(204, 115);  // a fifth of 1024x576, as portals make them
    EXPECT_EQ(cam->pixelWidth(), 204);
    // A resized screen changes the projection of screen cameras at once.
    cam->targetTexture.reset();
    eng::Screen::set(800, 600);
    EXPECT_NEAR(cam->aspect(), 800.0f / 600.0f, 1e-5f);
}

TEST_F(CameraMath, FrustumAgainstBounds) {
    // Put at the origin and unturned, so that the boxes can be written as if in the camera's own
    // axes. The frustum is taken after the pose and clip planes are set.
    cam->transform().setPosition({0, 0, 0});
    cam->transform().setRotation(m::euler(0, 0, 0));
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 100;
    const auto f = cam->frustum();
    struct Case {
        const char* what;
        Bounds b;
        bool visible;
    } cases[] = {
        {"ahead", {{0, 0, 10}, {1, 1, 1}}, true},
        {"behind", {{0, 0, -10}, {1, 1, 1}}, false},
        {"far off to the left", {{-30, 0, 10}, {1, 1, 1}}, false},
        // The left edge is 10 tan(30) 1024/576 = 10.26 to the side at 10 ahead.
        {"just inside the left edge", {{-10.1f, 0, 10}, {0.1f, 0.1f, 0.1f}}, true},
        {"just outside the left edge", {{-10.5f, 0, 10}, {0.1f, 0.1f, 0.1f}}, false},
        {"above the top edge", {{0, 7.5f, 10}, {0.5f, 0.5f, 0.5f}}, false},
        {"beyond the far plane", {{0, 0, 120}, {1, 1, 1}}, false},
        {"across the near plane", {{0, 0, 0.2f}, {0.05f, 0.05f, 0.2f}}, true},
        {"around the camera", {{0, 0, 0}, {50, 50, 50}}, true},
    };
    // The box around the camera has all its corners outside the frustum, so a test of corners
    // alone would lose it. The top edge is 10 tan(30) = 5.77 up at 10 ahead, well below the box at
    // 7.5.
    for (const auto& c : cases) EXPECT_EQ(f.intersects(c.b), c.visible) << c.what;
    EXPECT_TRUE(f.contains({0, 0, 1}));
    EXPECT_FALSE(f.contains({0, 0, 0.1f}));
}

TEST_F(CameraMath, ObliqueProjectionCutsExactlyAtThePlane) {
    // A portal plane 4 units ahead, tilted; the camera looks through it.
    const Vec3 planePoint = cam->transform().position() + cam->transform().forward() * 4.0f +
                            cam->transform().right() * 0.5f;
    const Vec3 planeNormal =
        glm::normalize(cam->transform().forward() + cam->transform().up() * 0.3f);
    // As portals build it: camera-space point and normal pointing away from the camera.
    const Vec4 p = cam->viewMatrix() * Vec4(planePoint, 1);
    // A normal is a direction, so it goes through the view matrix with w = 0 and the camera's
    // position does not shift it.
    const Vec3 n = glm::normalize(Vec3(cam->viewMatrix() * Vec4(planeNormal, 0)));
    // The plane is stored as (n, d), with n.q + d zero for a point q on it and positive beyond.
    // Here the point is (0.5, 0, -4) and n is (0, 0.287, -0.958) in eye space, so d = -3.83; the
    // eye itself gives -3.83 and lies on the side that is cut.
    const Vec4 clip(n, -glm::dot(Vec3(p), n));
    const eng::Mat4 proj = cam->calculateObliqueMatrix(clip);
    const eng::Mat4 vp = proj * cam->viewMatrix();
    // Two directions at right angles within the plane, used to spread nine sample points over it.
    // A single point would not show a plane with the wrong tilt.
    const Vec3 t1 = glm::normalize(glm::cross(planeNormal, cam->transform().up()));
    const Vec3 t2 = glm::cross(planeNormal, t1);
    auto ndcZ = [&](const Vec3& w) {
        // Depth after the divide by w runs from -1 at the near side, so -1 on the whole plane
        // means the plane has become the near plane.
        const Vec4 c = vp * Vec4(w, 1);
        return c.z / c.w;
    };
    for (float a : {-1.0f, 0.0f, 0.7f})
        for (float b : {-0.8f, 0.0f, 1.2f}) {
            const Vec3 onPlane = planePoint + t1 * a + t2 * b;
            EXPECT_NEAR(ndcZ(onPlane), -1.0f, 1e-4f) << a << " " << b;
            EXPECT_GT(ndcZ(onPlane + planeNormal * 0.05f), -1.0f);  // beyond: kept
            EXPECT_LT(ndcZ(onPlane - planeNormal * 0.05f), -1.0f);  // before: cut
        }
    // Only the depth row changes: the picture itself stays where it was.
    const Vec3 w = planePoint + planeNormal * 2.0f;
    const Vec4 a = proj * cam->viewMatrix() * Vec4(w, 1),
               b = cam->projectionMatrix() * cam->viewMatrix() * Vec4(w, 1);
    EXPECT_NEAR(a.x / a.w, b.x / b.w, 1e-5f);
    EXPECT_NEAR(a.y / a.w, b.y / b.w, 1e-5f);
}

// The field of view is changed while the override stands, to show that it has no effect until the
// reset. After that the matrix is worked out from 30 degrees and so differs from the other
// camera's 90.
TEST_F(CameraMath, ProjectionOverrideStaysUntilReset) {
    Camera* other = world.createGameObject("other")->addComponent<Camera>();
    other->fieldOfView = 90;
    cam->setProjectionMatrix(other->projectionMatrix());
    cam->fieldOfView = 30;
    EXPECT_EQ(cam->projectionMatrix(), other->projectionMatrix());
    cam->resetProjectionMatrix();
    EXPECT_NE(cam->projectionMatrix(), other->projectionMatrix());
}
