/*
 * Runs a World frame by frame and checks in what order, and how often, the callbacks of its
 * components come. A test attaches Recorders that write "tag:event" entries into a local journal,
 * drives frames or switches objects on and off, then compares the journal with the entries it
 * expects. The Recorder takes its journal from static fields, so addRecorder has to set them
 * before it adds the component.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/Recorder.h"

using eng::GameObject;
using eng::World;
using test::Recorder;

namespace {

// Keeps, in order, the entries that end in the event: for ":update", "b1:update" (9 characters) is
// compared from position 2. The size check comes first because the unsigned subtraction would wrap
// for a shorter entry.
std::vector<std::string> only(const std::vector<std::string>& j, const std::string& event) {
    std::vector<std::string> out;
    for (const auto& e : j)
        if (e.size() > event.size() && e.compare(e.size() - event.size(), event.size(), event) == 0)
            out.push_back(e);
    return out;
}

Recorder* addRecorder(GameObject* go, std::vector<std::string>& j, std::string tag) {
    Recorder::next = &j;
    Recorder::nextTag = std::move(tag);
    auto* r = go->addComponent<Recorder>();
    // Cleared so that the static does not go on pointing at a test's local journal.
    Recorder::next = nullptr;
    return r;
}

}  // namespace

TEST(Lifecycle, EntryPointsRunInOrderAndOnlyOnce) {
    std::vector<std::string> j;  // outlives the world, which disables its objects on the way out
    World w;
    auto* go = w.createGameObject("a");
    addRecorder(go, j, "a");
    test::runFrames(w, 2);
    // A fixed step is 0.02 s and a frame 0.0167 s, so the first step falls in the second frame,
    // ahead of its update.
    const std::vector<std::string> expected = {"a:awake", "a:enable", "a:start",  "a:update",
                                               "a:late",  "a:fixed",  "a:update", "a:late"};
    EXPECT_EQ(j, expected);
    j.clear();
    w.destroy(go);
    EXPECT_TRUE(j.empty()) << "destroy is deferred to the end of the frame";
    w.frame(1.0 / 60);
    EXPECT_EQ(j.back(), "a:destroy");
    EXPECT_EQ(j[j.size() - 2], "a:disable");
}

TEST(Lifecycle, CreationOrderDecidesFrameOrder) {
    std::vector<std::string> j;  // outlives the world, which disables its objects on the way out
    World w;
    auto* b = w.createGameObject("b");
    auto* a = w.createGameObject("a");
    addRecorder(b, j, "b1");
    addRecorder(a, j, "a1");
    addRecorder(b, j, "b2");
    w.frame(1.0 / 60);
    // The order follows the adding of components across objects; grouping by object would give b1,
    // b2, a1.
    EXPECT_EQ(only(j, ":update"),
              (std::vector<std::string>{"b1:update", "a1:update", "b2:update"}));
}

TEST(Lifecycle, InactiveObjectIsNotWokenUntilActivated) {
    std::vector<std::string> j;  // outlives the world, which disables its objects on the way out
    World w;
    auto* parent = w.createGameObject("p");
    parent->setActive(false);
    auto* child = w.createGameObject("c", &parent->transform());
    addRecorder(child, j, "c");
    test::runFrames(w, 2);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->setActive(true);
    // Waking and enabling happen inside setActive, while start waits for the next frame.
    EXPECT_EQ(j, (std::vector<std::string>{"c:awake", "c:enable"}));
    w.frame(1.0 / 60);
    EXPECT_EQ(j[2], "c:start");
    parent->setActive(false);
    EXPECT_EQ(j.back(), "c:disable");
    parent->setActive(true);
    EXPECT_EQ(j.back(), "c:enable");
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:awake"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:start"), 1);
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
    std::vector<std::string> j;  // outlives the world, which disables its objects on the way out
    World w;
    auto* go = w.createGameObject("x");
    {
        // Lets setEnabled(false) come before the waking, so the component wakes without being
        // enabled.
        World::ActivationHold hold(w);
        auto* held = w.createGameObject("held");
        auto* r = addRecorder(held, j, "r");
        r->setEnabled(false);
        EXPECT_TRUE(j.empty()) << "held objects wake when the hold ends";
    }
    EXPECT_EQ(j, (std::vector<std::string>{"r:awake"}));
    test::runFrames(w, 3);
    EXPECT_EQ(j, (std::vector<std::string>{"r:awake"}));
    auto* held = GameObject::find("held");
    ASSERT_NE(held, nullptr);
    held->getComponent<Recorder>()->setEnabled(true);
    w.frame(1.0 / 60);
    EXPECT_EQ(only(j, ":start").size(), 1u);
    (void)go;
}

TEST(Lifecycle, FixedStepRunsAtFiftyHertzAndCatchUpIsCapped) {
    std::vector<std::string> j;  // outlives the world, which disables its objects on the way out
    World w;
    addRecorder(w.createGameObject("f"), j, "f");
    test::runFrames(w, 60);  // one second of 1/60 frames
    EXPECT_EQ(only(j, ":fixed").size(), 50u);
    j.clear();
    w.frame(5.0);  // a long stall is cut to the maximum frame time
    // Uncut, 5 s would give 250 steps; 12 or 13 make up about a quarter of a second.
    EXPECT_LE(only(j, ":fixed").size(), 13u);
    EXPECT_GE(only(j, ":fixed").size(), 12u);
}

TEST(Lifecycle, DestroyingAParentDestroysChildren) {
    std::vector<std::string> j;  // outlives the world, which disables its objects on the way out
    World w;
    auto* p = w.createGameObject("p");
    auto* c = w.createGameObject("c", &p->transform());
    addRecorder(c, j, "c");
    // Tells whether the child is gone without touching the raw pointer, which must not be used
    // after the second frame.
    eng::Ref<GameObject> ref(c);
    w.frame(1.0 / 60);
    w.destroy(p);
    w.frame(1.0 / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(j.back(), "c:destroy");
    EXPECT_EQ(GameObject::find("c"), nullptr);
}

TEST(Lifecycle, DelayedDestroyWaitsGameTime) {
    World w;
    auto* go = w.createGameObject("d");
    eng::Ref<GameObject> ref(go);
    w.destroy(go, 0.5f);
    // 0.5 s is 30 frames: 29 leave the object alive and 31 are past the limit; frame 30 itself is
    // not checked.
    test::runFrames(w, 29);
    EXPECT_TRUE(ref);
    test::runFrames(w, 2);
    EXPECT_FALSE(ref);
}
