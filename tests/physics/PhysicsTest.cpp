/*
 * Tests bodies, colliders, trigger and contact events, and queries in a small world with no
 * content files. Tests build objects through the fixture, run frames for a stretch of game time,
 * and compare positions or the event log with expected values. Events components on different
 * objects write to one shared log, so the order of calls across objects can be checked as well.
 * Layer names and the layer collision matrix live outside the world, and tests that change them
 * set them back.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Recorder.h"

using namespace eng;

namespace {

// Writes the trigger and collision calls it receives as "object:enter:other".
struct Events : Component {
    // Not owned. When null, calls are not written down, though contacts are still kept in hits.
    std::vector<std::string>* log = nullptr;
    // Copies of each contact, so a test can look at normals and velocities after the step that
    // made them.
    std::vector<Collision> hits;
    void onTriggerEnter(Collider& o) override { add("enter", o); }
    void onTriggerExit(Collider& o) override { add("exit", o); }
    void onCollisionEnter(const Collision& c) override {
        hits.push_back(c);
        add("hit", *c.collider);
    }
    void add(const char* what, Collider& o) {
        if (log) log->push_back(gameObject().name + ":" + what + ":" + o.gameObject().name);
    }
};

// Keeps a body moving at a set velocity, as the hero controller does.
struct Walker : Component {
    // Only x and z are used; the vertical part is left to the physics.
    Vec3 velocity{0.0f};
    void fixedUpdate() override {
        auto* rb = getComponent<Rigidbody>();
        // Set anew in every fixed step, so friction cannot slow the walk. Keeping the body's own y
        // speed lets gravity go on working.
        rb->setVelocity({velocity.x, rb->velocity().y, velocity.z});
    }
};

struct PhysicsFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the world, whose tear-down still says exit
    World world;

    // Sizes are full lengths around the position: a floor at y -0.5 with height 1 has its top at
    // 0. Without a Rigidbody the box is static.
    GameObject* box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
        GameObject* go = world.createGameObject(name);
        go->transform().setPosition(pos);
        auto* c = go->addComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return go;
    }
    Events* events(GameObject* go) {
        auto* e = go->addComponent<Events>();
        // The log is tied in after the component is added, so a call that came during the adding
        // would not be recorded.
        e->log = &log;
        return e;
    }
    // Adding 0.5 rounds to the nearest frame at 60 a second, so 0.1 s gives 6 frames even if the
    // float product falls just short of 6.
    void seconds(float s) { test::runFrames(world, static_cast<int>(s * 60 + 0.5f)); }
};

}  // namespace

TEST_F(PhysicsFixture, BodyFallsOntoTheFloorAndRests) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = world.createGameObject("ball");
    ball->transform().setPosition({0, 5, 0});
    ball->addComponent<SphereCollider>()->setRadius(0.5f);
    auto* rb = ball->addComponent<Rigidbody>();
    seconds(0.5f);
    // At 9.81 a free fall of half a second covers about 1.23, which puts the ball near 3.77.
    EXPECT_LT(ball->transform().position().y, 4.0f) << "it falls";
    EXPECT_LT(rb->velocity().y, -2.0f);
    seconds(3);
    // The floor's top is at 0, so the centre comes to rest one radius above it.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsFixture, CapsuleWalkingThroughATriggerGetsOneEnterAndOneExit) {
    box("floor", {0, -0.5f, 0}, {40, 1, 10});
    GameObject* zone = box("zone", {0, 1, 0}, {2, 2, 2}, true);
    events(zone);
    GameObject* hero = world.createGameObject("hero");
    // Half of the height of 2 is below the centre, so the capsule starts 0.01 above the floor.
    hero->transform().setPosition({-5, 1.01f, 0});
    auto* cap = hero->addComponent<CapsuleCollider>();
    cap->setHeight(2);
    cap->setRadius(0.3f);
    auto* rb = hero->addComponent<Rigidbody>();
    // Without this the capsule could tip over while it is pushed along.
    rb->setFreezeRotation(true);
    hero->addComponent<Walker>()->velocity = {3, 0, 0};
    events(hero);
    seconds(4);
    // 4 s at a speed of 3 is 12, from -5 to about 7. The zone covers x from -1 to 1 and is well
    // behind by then.
    EXPECT_GT(hero->transform().position().x, 5) << "it walked through";
    EXPECT_NEAR(hero->transform().position().y, 1.0f, 0.02f) << "on the floor all the way";
    EXPECT_EQ(std::count(log.begin(), log.end(), "hero:hit:floor"), 1) << "one touch, kept";
    // Taken out because only the order of the trigger calls is compared next.
    std::erase(log, "hero:hit:floor");
    EXPECT_EQ(log, (std::vector<std::string>{"zone:enter:hero", "hero:enter:zone", "zone:exit:hero",
                                             "hero:exit:zone"}));
}

TEST_F(PhysicsFixture, TriggerSwitchedOffOrDestroyedWhileSomethingIsInsideSaysExit) {
    GameObject* a = box("a", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* b = box("b", {10, 0, 0}, {2, 2, 2}, true);
    events(a);
    events(b);
    GameObject* body = world.createGameObject("body");
    // Left at the origin, so it starts inside a and far from b at x = 10.
    body->addComponent<SphereCollider>()->setRadius(0.3f);
    body->addComponent<Rigidbody>()->setIsKinematic(true);
    events(body);
    seconds(0.1f);
    ASSERT_EQ(log, (std::vector<std::string>{"a:enter:body", "body:enter:a"}));
    log.clear();
    a->getComponent<BoxCollider>()->setEnabled(false);
    // No frame has run since the switch: setEnabled itself sends the exit to both sides.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exit:body", "body:exit:a"})) << "at once";
    seconds(0.1f);
    // The next steps must not find the ended overlap and report it a second time.
    EXPECT_EQ(log.size(), 2u) << "and only once";

    log.clear();
    // The body jumps straight into b. Trigger a is still switched off and stays silent.
    body->transform().setPosition({10, 0, 0});
    seconds(0.1f);
    ASSERT_EQ(log, (std::vector<std::string>{"b:enter:body", "body:enter:b"}));
    log.clear();
    world.destroy(b);
    // A single frame is enough for the destroy to reach the object that was inside.
    world.frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"body:exit:b"})) << "the dying side hears nothing";
}

TEST_F(PhysicsFixture, EventRulesBetweenStaticKinematicAndDynamic) {
    // Static against static never reports; a kinematic body reports triggers but no contacts.
    GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4}, true);
    events(zone);
    box("wall", {0, 0, 0}, {1, 1, 1});
    GameObject* kin = box("kin", {1, 0, 0}, {1, 1, 1});
    kin->addComponent<Rigidbody>()->setIsKinematic(true);
    seconds(0.1f);
    // The wall is inside the zone as well, but neither of them has a body, so the zone only hears
    // of kin.
    EXPECT_EQ(log, (std::vector<std::string>{"zone:enter:kin"}));
}

TEST_F(PhysicsFixture, CollisionEnterReachesBothSidesWithNormalAndRelativeVelocity) {
    GameObject* floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Events* floorEvents = events(floor);
    GameObject* ball = world.createGameObject("ball");
    ball->transform().setPosition({0, 2, 0});
    // From a height of 2 the ball falls 1.75 before it touches, enough to be faster than 3 at the
    // floor.
    ball->addComponent<SphereCollider>()->setRadius(0.25f);
    ball->addComponent<Rigidbody>();
    Events* ballEvents = events(ball);
    seconds(2);
    EXPECT_EQ(log, (std::vector<std::string>{"floor:hit:ball", "ball:hit:floor"}));
    // One entry for the whole rest on the floor; the check also guards the index below.
    ASSERT_EQ(ballEvents->hits.size(), 1u);
    const Collision& c = ballEvents->hits[0];
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_LT(c.relativeVelocity.y, -3.0f) << "the ball came down fast";
    EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    // The floor gets the same contact seen from its own side, so the normal and the relative
    // velocity have the opposite sign.
    EXPECT_NEAR(floorEvents->hits[0].normal.y, -1.0f, 1e-3f);
    EXPECT_GT(floorEvents->hits[0].relativeVelocity.y, 3.0f);
}

TEST_F(PhysicsFixture, RayWithALayerMaskSkipsThatLayerAndHitsTheNextObject) {
    Layers::define(9, "testNear");
    GameObject* near = box("near", {0, 0, 2}, {1, 1, 1});
    // Set after the collider was added; the queries below still go by the new layer, though no
    // frame runs in this test.
    near->layer = 9;
    box("far", {0, 0, 6}, {1, 1, 1});
    box("zone", {0, 0, 1}, {1, 1, 1}, true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 20, Layers::defaultRaycastMask(),
                                 QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject(), near) << "a query that ignores triggers passes the zone";
    // The box is 1 deep and centred at z = 2, so its front face is at 1.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    // Every layer but the one near is on, so the ray goes through near to the front of far at 6 -
    // 0.5 = 5.5.
    const LayerMask mask = Layers::everything() & ~Layers::mask({"testNear"});
    ASSERT_TRUE(Physics::raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 20, mask, QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "far");
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);

    // 5.4 ends just before that face at 5.5, which shows that the length limit is kept.
    EXPECT_FALSE(Physics::raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 5.4f, mask, QueryTriggers::Ignore))
        << "too short";
    // Same ray and mask, but triggers now count, and the zone begins at z = 0.5, before far.
    ASSERT_TRUE(Physics::raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 20, mask, QueryTriggers::Collide));
    EXPECT_EQ(hit.gameObject()->name, "zone");
    // A direction this short cannot be turned into a unit vector, so the query reports no hit.
    EXPECT_FALSE(Physics::raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1e-6f}, hit, 20,
                                  Layers::defaultRaycastMask(), QueryTriggers::Ignore))
        << "no direction";

    const auto all = Physics::raycastAll(Ray{{0, 0, -1}, {0, 0, 1}}, 20,
                                         Layers::defaultRaycastMask(), QueryTriggers::Ignore);
    ASSERT_EQ(all.size(), 2u);
    // Results are ordered by distance, so the nearest object is at index 0.
    EXPECT_EQ(all[0].gameObject(), near);

    // The sphere reaches from z = 0.8 to 1.6 and so touches near, which begins at 1.5. It overlaps
    // the zone too, but triggers are ignored.
    auto around =
        Physics::overlapSphere({0, 0, 1.2f}, 0.4f, Layers::everything(), QueryTriggers::Ignore);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(&around[0]->gameObject(), near);
    // Now the mask leaves out near and triggers count, so the zone is all that remains.
    around = Physics::overlapSphere({0, 0, 1.2f}, 0.4f, mask, QueryTriggers::Collide);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0]->gameObject().name, "zone");
    // Clears the name, so that later tests find the layer undefined again.
    Layers::define(9, "");
}

TEST_F(PhysicsFixture, ChangingACapsulesHeightAndCentreAtRunTimeChangesWhatRaysHit) {
    GameObject* hero = world.createGameObject("hero");
    auto* cap = hero->addComponent<CapsuleCollider>();
    cap->setRadius(0.3f);
    cap->setHeight(1.8f);
    cap->setCenter({0, 0.4f, 0});  // the standing shape: from -0.5 to 1.3
    // Without gravity the body stays put, and the expected heights hold after the step further
    // down.
    hero->addComponent<Rigidbody>()->setUseGravity(false);
    // Level with y = 1.0, inside the standing shape but well above the small one, whose top is at
    // 0.
    const Ray chest{{-2, 1.0f, 0}, {1, 0, 0}};
    RaycastHit hit;
    EXPECT_TRUE(
        Physics::raycast(chest, hit, 5, Layers::defaultRaycastMask(), QueryTriggers::Ignore));
    // The side of the capsule, one radius from its axis.
    EXPECT_NEAR(hit.point.x, -0.3f, 2e-3f);

    cap->setHeight(0.5f);  // the mouse shape: from -0.5 to 0
    cap->setRadius(0.2f);
    cap->setCenter({0, -0.25f, 0});
    EXPECT_FALSE(
        Physics::raycast(chest, hit, 5, Layers::defaultRaycastMask(), QueryTriggers::Ignore))
        << "seen at once, without a step";
    ASSERT_TRUE(Physics::raycast(Ray{{0, 3, 0}, {0, -1, 0}}, hit, 5, Layers::defaultRaycastMask(),
                                 QueryTriggers::Ignore));
    // A ray from above meets the new top: centre -0.25 plus half the height of 0.5 gives 0.
    EXPECT_NEAR(hit.point.y, 0.0f, 2e-3f);
    // The same shape must still be there once a physics step has run.
    seconds(0.1f);
    ASSERT_TRUE(Physics::raycast(Ray{{-2, -0.25f, 0}, {1, 0, 0}}, hit, 5,
                                 Layers::defaultRaycastMask(), QueryTriggers::Ignore));
    EXPECT_NEAR(hit.point.x, -0.2f, 2e-3f);
}

TEST_F(PhysicsFixture, RaysStartingInsideAColliderPassThroughIt) {
    // The hero's ground rays start inside its own capsule.
    GameObject* hero = world.createGameObject("hero");
    auto* cap = hero->addComponent<CapsuleCollider>();
    cap->setHeight(1.8f);
    cap->setRadius(0.3f);
    hero->addComponent<Rigidbody>()->setUseGravity(false);
    box("floor", {0, -1.4f, 0}, {4, 1, 4});
    // Also encloses the start of the ray, so the rule is tested for a static box as well as for
    // the body's capsule.
    box("crate", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray{{0, 0, 0}, {0, -1, 0}}, hit, 1.2f,
                                 Layers::defaultRaycastMask(), QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "floor");
    // The floor's top is at -1.4 + 0.5 = -0.9, inside the ray's length of 1.2.
    EXPECT_NEAR(hit.distance, 0.9f, 2e-3f);
}

TEST_F(PhysicsFixture, MeshTrianglesAreHitFromTheFrontOnly) {
    GameObject* wall = world.createGameObject("wall");
    wall->transform().setPosition({0, 0, 2});
    // Scaled by 4, the quad spans x from -2 to 2: the ray at 1.5 hits it and the one at 2.5 goes
    // past.
    wall->transform().setLocalScale({4, 4, 1});
    ASSERT_TRUE(wall->addComponent<MeshCollider>()->setMesh("quad"));  // faces -Z
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray{{1.5f, 0, 0}, {0, 0, 1}}, hit, 5, Layers::defaultRaycastMask(),
                                 QueryTriggers::Ignore));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics::raycast(Vec3{1.5f, 0, 4}, Vec3{0, 0, -1}, 5, Layers::defaultRaycastMask(),
                                  QueryTriggers::Ignore))
        << "from behind";
    EXPECT_FALSE(Physics::raycast(Vec3{2.5f, 0, 0}, Vec3{0, 0, 1}, 5, Layers::defaultRaycastMask(),
                                  QueryTriggers::Ignore))
        << "beside it";

    eng::log::Capture cap;
    auto* bad = world.createGameObject("bad")->addComponent<MeshCollider>();
    EXPECT_FALSE(bad->setMesh("teapot"));
    // Index 2 points past the two vertices given, so the triangles are refused with a message and
    // the collider keeps no indices.
    bad->setTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_TRUE(cap.contains("no built-in mesh \"teapot\""));
    EXPECT_TRUE(cap.contains("bad: mesh collider triangles"));
    EXPECT_TRUE(bad->indices().empty());
}

TEST_F(PhysicsFixture, TheGameMovingABodyOrAColliderBetweenStepsIsTakenIn) {
    GameObject* ball = world.createGameObject("ball");
    ball->addComponent<SphereCollider>()->setRadius(0.5f);
    auto* rb = ball->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({1, 0, 0});
    seconds(1);
    EXPECT_NEAR(ball->transform().position().x, 1.0f, 0.02f);
    // Writing to the transform moves the body itself. If it were not taken in, the next step would
    // carry on from x = 1.
    ball->transform().setPosition({10, 0, 0});
    seconds(1);
    // One more second at a speed of 1 from the new place gives 10 + 1 = 11.
    EXPECT_NEAR(ball->transform().position().x, 11.0f, 0.02f) << "moved, velocity kept";
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);

    GameObject* door = box("door", {0, 0, 0}, {1, 2, 0.2f});
    // Moved with no frame in between. A ray from the origin would start inside the door at its old
    // place and pass through, so a hit proves the new position is used.
    door->transform().setPosition({0, 0, 5});
    EXPECT_TRUE(Physics::raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 10, Layers::defaultRaycastMask(),
                                 QueryTriggers::Ignore))
        << "a later phase sees it";
    seconds(0.05f);
    EXPECT_TRUE(Physics::raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 10, Layers::defaultRaycastMask(),
                                 QueryTriggers::Ignore));
    // The door is 0.2 thick, so its front is at 5 - 0.1 = 4.9, just out of reach of 4.8.
    EXPECT_FALSE(Physics::raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 4.8f, Layers::defaultRaycastMask(),
                                  QueryTriggers::Ignore));
}

TEST_F(PhysicsFixture, ChildCollidersMakeOneBodyAndReportThroughIt) {
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    events(zone);
    GameObject* hero = world.createGameObject("hero");
    hero->transform().setPosition({0, 0, -5});
    auto* rb = hero->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setFreezeRotation(true);
    events(hero);
    // The collider sits on a child, while the Rigidbody and the Events are on the parent.
    GameObject* capsule = world.createGameObject("heroFpsCapsule", &hero->transform());
    capsule->addComponent<CapsuleCollider>()->setCenter({0, 0.4f, 0});
    // One second at a speed of 4 takes the hero from z = -5 to -1, the edge of the zone. The
    // capsule has entered by then but not left, so no exit is expected.
    rb->setVelocity({0, 0, 4});
    seconds(1);
    EXPECT_EQ(capsule->getComponent<Collider>()->attachedRigidbody(), rb);
    // The zone is told of the object that holds the collider, while the other side of the event
    // goes to the object with the body.
    EXPECT_EQ(log, (std::vector<std::string>{"zone:enter:heroFpsCapsule", "hero:enter:zone"}));
    // The child has to move along with its parent's body.
    EXPECT_NEAR(capsule->transform().position().z, hero->transform().position().z, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(hero->transform().position() + Vec3{0, 3, 0}, Vec3{0, -1, 0}, hit,
                                 10, Layers::defaultRaycastMask(), QueryTriggers::Ignore));
    // A hit makes the same distinction: gameObject() is the child with the collider, rigidbody()
    // the body it belongs to.
    EXPECT_EQ(hit.gameObject(), capsule);
    EXPECT_EQ(hit.rigidbody(), rb);
}

TEST_F(PhysicsFixture, TriggerEventsComeInCreationOrder) {
    // All three share one place, so position cannot decide the order of their events.
    for (const char* n : {"z1", "z2", "z3"}) events(box(n, {0, 0, 0}, {2, 2, 2}, true));
    GameObject* b = world.createGameObject("b");
    b->transform().setPosition({0, 0, 5});
    b->addComponent<SphereCollider>();
    b->addComponent<Rigidbody>()->setIsKinematic(true);
    // The triggers get a few frames while b is still away, so that all three overlaps begin with
    // the same move.
    seconds(0.05f);
    b->transform().setPosition({0, 0, 0});
    seconds(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"z1:enter:b", "z2:enter:b", "z3:enter:b"}));
}

TEST_F(PhysicsFixture, LayerMatrixKeepsPairsApart) {
    Layers::define(10, "testA");
    Layers::define(11, "testB");
    Physics::ignoreLayerCollision(10, 11);
    // The zone and b overlap from the start, so only the layer matrix can keep the event back.
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->layer = 10;
    events(zone);
    GameObject* b = box("b", {0, 0, 0}, {1, 1, 1});
    b->layer = 11;
    b->addComponent<Rigidbody>()->setIsKinematic(true);
    seconds(0.1f);
    EXPECT_TRUE(log.empty());
    // Allowing the pair again must report the overlap that already exists, although nothing has
    // moved.
    Physics::ignoreLayerCollision(10, 11, false);
    seconds(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"zone:enter:b"}));
    // The matrix and the layer names would otherwise carry over into the following tests.
    Physics::resetLayerCollisions();
    Layers::define(10, "");
    Layers::define(11, "");
}

TEST_F(PhysicsFixture, KinematicAndFrozenBodiesAndImpulses) {
    GameObject* ball = world.createGameObject("ball");
    ball->addComponent<SphereCollider>()->setRadius(0.1f);
    auto* rb = ball->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    seconds(0.5f);
    EXPECT_EQ(ball->transform().position(), Vec3(0, 0, 0)) << "kinematic bodies do not fall";
    // Gravity is switched off before another frame runs, so the ball is still at the origin and at
    // rest when pushed.
    rb->setIsKinematic(false);
    rb->setUseGravity(false);
    rb->setMass(2);
    rb->addForce({0, 0, 1}, ForceMode::Impulse);
    // An impulse of 1 on a mass of 2 gives a speed of 0.5, readable at once without a step.
    EXPECT_NEAR(rb->velocity().z, 0.5f, 1e-5f);
    seconds(1);
    // One second at 0.5 with neither gravity nor drag to change it.
    EXPECT_NEAR(ball->transform().position().z, 0.5f, 0.02f);
    rb->setDrag(5);
    seconds(1);
    // Drag of 5 over one second leaves roughly 0.5 x e^-5, about 0.003.
    EXPECT_LT(rb->velocity().z, 0.01f);
}
