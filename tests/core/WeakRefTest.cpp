/*
 * Checks that a Ref reads empty once its object or component is destroyed, whichever type it was
 * taken through.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/Recorder.h"

using eng::Ref;

namespace {
struct Speaker {
    virtual ~Speaker() = default;
    virtual int say() = 0;
};
struct Talker : eng::Component, Speaker {
    int say() override { return 7; }
};
}  // namespace

TEST(WeakRef, ReadsEmptyOnceTheObjectIsDestroyed) {
    eng::World w;
    auto* go = w.createGameObject("g");
    auto* t = go->addComponent<Talker>();
    Ref<eng::GameObject> rg(go);
    Ref<Talker> rt(t);
    Ref<Speaker> rs(t);  // through an interface the component implements
    Ref<eng::Transform> rtr(&go->transform());
    EXPECT_EQ(rs->say(), 7);
    w.destroy(t);
    w.frame(1.0 / 60);
    EXPECT_FALSE(rt);
    EXPECT_FALSE(rs);
    // Destroying a component leaves its object alive.
    EXPECT_TRUE(rg);
    EXPECT_EQ(go->getComponent<Talker>(), nullptr);
    w.destroy(go);
    w.frame(1.0 / 60);
    EXPECT_FALSE(rg);
    // Components go with their object, the Transform included.
    EXPECT_FALSE(rtr);
    // The target is gone, but the Ref still remembers having been set.
    EXPECT_TRUE(rg.wasSet());
}

TEST(WeakRef, EmptyAndNullAreEqual) {
    Ref<eng::GameObject> a;
    Ref<eng::GameObject> b(nullptr);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a);
}
