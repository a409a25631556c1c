/*
 * Copies a live object under a parent and checks what carries over: values set at run time, the
 * mesh and the children do, the collider does not, and materials become the copy's own. The source
 * tree runs for one frame first; after the copy both sides are read without another frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/ObjectCopy.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace {

class ObjectCopy : public ::testing::Test {
  protected:
    // Runs once, before the first SetUp, so the types are registered by the time a world starts.
    static void SetUpTestSuite() { test::registerAllTypes(); }
    void SetUp() override { test::startHeadlessGame(world, 1); }
    eng::World world;
};

TEST_F(ObjectCopy, CopiesTheTreeWithCurrentValuesAndOwnMaterials) {
    eng::GameObject* parent = world.createGameObject("parent");
    eng::GameObject* body = world.createGameObject("body", &parent->transform());
    body->tag = "hero";
    body->layer = 8;
    body->transform().setLocalPosition({1, 2, 3});
    body->transform().setLocalScale({0.5f, 2, 0.5f});
    auto* r = body->addComponent<eng::MeshRenderer>();
    r->setMesh(eng::Mesh::builtin("capsule"));
    r->material().setColor(eng::Color(0.2f, 0.3f, 0.4f, 1));
    body->addComponent<eng::BoxCollider>();  // a physics handle is never shared
    eng::GameObject* lamp = world.createGameObject("lamp", &body->transform());
    auto* light = lamp->addComponent<eng::Light>();
    // Set after the component was added, so a copy built from defaults would fail the 2.5 check
    // below.
    light->intensity = 2.5f;
    eng::GameObject* hidden = world.createGameObject("hidden", &body->transform());
    hidden->setActive(false);
    test::runFrames(world, 1);

    eng::GameObject* copy = eng::copyObject(*body, &parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "body");
    EXPECT_EQ(copy->tag, "hero");
    EXPECT_EQ(copy->layer, 8);
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_EQ(copy->transform().localPosition(), eng::Vec3(1, 2, 3));
    EXPECT_EQ(copy->transform().localScale(), eng::Vec3(0.5f, 2, 0.5f));
    EXPECT_EQ(copy->getComponent<eng::BoxCollider>(), nullptr);

    auto* cr = copy->getComponent<eng::MeshRenderer>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->mesh(), r->mesh());
    // No frame runs between the copy and this check, so the waking has to happen inside copyObject
    // itself.
    EXPECT_TRUE(cr->isActiveAndEnabled()) << "the copy is woken";
    EXPECT_EQ(cr->material().color(), eng::Color(0.2f, 0.3f, 0.4f, 1));
    // Written on the copy alone: the original never had this vector set and must still read zero,
    // which a shared material would not.
    cr->material().setVector("sliceNormal", eng::Vec3(0, 0, 1));
    EXPECT_EQ(r->material().getVector("sliceNormal"), eng::Vec4(0.0f)) << "materials not shared";

    ASSERT_EQ(copy->transform().childCount(), 2u);
    eng::GameObject& copiedLamp = copy->transform().child(0)->gameObject();
    ASSERT_NE(copiedLamp.getComponent<eng::Light>(), nullptr);
    EXPECT_EQ(copiedLamp.getComponent<eng::Light>()->intensity, 2.5f);
    // Children keep their order, lamp at 0 and hidden at 1, and waking the copy must not switch on
    // a child that was off.
    EXPECT_FALSE(copy->transform().child(1)->gameObject().activeSelf());
    // The original is untouched.
    EXPECT_EQ(body->transform().childCount(), 2u);
    EXPECT_NE(body->getComponent<eng::BoxCollider>(), nullptr);
}

}  // namespace
