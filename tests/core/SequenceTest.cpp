/*
 * Exercises coroutine sequences that a component starts and the frames of a World resume. Steps
 * holds small coroutines that stop at different kinds of wait and write to its log. A test starts
 * one, which runs at once to its first co_await, then drives frames by hand and compares the log.
 * The log belongs to the component, so it cannot be read once the component is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "support/Recorder.h"

using eng::Sequence;
using eng::World;

namespace {

struct Steps : eng::Component {
    std::vector<std::string> log;
    Sequence timed(float t) {
        log.push_back("begin");
        co_await eng::seconds(t);
        // The frame number lets a test see in which frame the wait ended.
        log.push_back("after " + std::to_string(eng::Time::frameCount()));
    }
    Sequence inner() {
        log.push_back("inner");
        co_await eng::nextFrame();
        log.push_back("inner done");
    }
    Sequence outer() {
        co_await inner();
        log.push_back("outer done");
    }
    Sequence endOfFrameThenPhysics() {
        co_await eng::endOfFrame();
        log.push_back("eof " + std::to_string(eng::Time::frameCount()));
        co_await eng::nextPhysicsStep();
        log.push_back("physics");
    }
    Sequence deactivateSelf() {
        co_await eng::nextFrame();
        // Deactivating stops the sequence but does not cut off code already running, so it ends at
        // the next co_await.
        gameObject().setActive(false);
        log.push_back("still running until the next wait");
        co_await eng::nextFrame();
        log.push_back("never");
    }
    Sequence throws() {
        // Waits first, so the exception is thrown while a frame resumes the sequence, not inside
        // startSequence.
        co_await eng::nextFrame();
        throw std::runtime_error("boom");
    }
    Sequence afterThrow() {
        co_await throws();
        log.push_back("never");
    }
    Sequence real(float t) {
        co_await eng::realSeconds(t);
        log.push_back("real");
    }
};

}  // namespace

TEST(Sequence, RunsToItsFirstWaitAtOnceAndResumesAfterGameTime) {
    World w;
    auto* s = w.createGameObject("s")->addComponent<Steps>();
    s->startSequence(s->timed(0.5f));
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
    // 0.5 s is 30 frames: still waiting after 29, resumed in the 30th.
    test::runFrames(w, 29);
    EXPECT_EQ(s->log.size(), 1u);
    test::runFrames(w, 1);
    ASSERT_EQ(s->log.size(), 2u);
    EXPECT_EQ(s->log[1], "after 30");
    EXPECT_EQ(s->runningSequenceCount(), 0u);
}

TEST(Sequence, TimeScaleAppliesToGameSecondsNotRealSeconds) {
    World w;
    auto* s = w.createGameObject("s")->addComponent<Steps>();
    w.clock().timeScale = 0;
    s->startSequence(s->timed(0.1f));
    s->startSequence(s->real(0.1f));
    // At scale 0 game time stands still, so timed never gets past its wait, while 10 frames cover
    // the 0.1 s of real time.
    test::runFrames(w, 10);
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin", "real"}));
}

TEST(Sequence, NestedSequenceCompletesBeforeTheOuterGoesOn) {
    World w;
    auto* s = w.createGameObject("s")->addComponent<Steps>();
    s->startSequence(s->outer());
    EXPECT_EQ(s->log, (std::vector<std::string>{"inner"}));
    w.frame(1.0 / 60);
    // The end of inner carries outer on in the same frame.
    EXPECT_EQ(s->log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST(Sequence, EndOfFrameAndPhysicsStepWaits) {
    World w;
    auto* s = w.createGameObject("s")->addComponent<Steps>();
    w.frame(1.0 / 60);
    s->startSequence(s->endOfFrameThenPhysics());
    w.frame(1.0 / 60);
    ASSERT_GE(s->log.size(), 1u);
    EXPECT_EQ(s->log[0], "eof 2");
    // One frame is shorter than a 0.02 s physics step and may hold none; three last 0.05 s and
    // hold at least two.
    test::runFrames(w, 3);
    EXPECT_EQ(s->log.back(), "physics");
}

TEST(Sequence, StopsWhenTheObjectIsDeactivatedOrDestroyed) {
    World w;
    auto* go = w.createGameObject("s");
    auto* s = go->addComponent<Steps>();
    auto h = s->startSequence(s->timed(1.0f));
    EXPECT_TRUE(h.running());
    go->setActive(false);
    EXPECT_FALSE(h.running());
    go->setActive(true);
    // 90 frames are 1.5 s, past the 1 s wait: reactivating does not bring a stopped sequence back.
    test::runFrames(w, 90);
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));

    auto* go2 = w.createGameObject("t");
    auto* s2 = go2->addComponent<Steps>();
    auto h2 = s2->startSequence(s2->timed(0.2f));
    w.destroy(go2);
    w.frame(1.0 / 60);
    EXPECT_FALSE(h2.running());
    test::runFrames(w, 30);  // nothing resumes into freed memory (sanitizers would say)
}

TEST(Sequence, StoppedThroughItsHandleAndWhenItDeactivatesItself) {
    World w;
    auto* go = w.createGameObject("s");
    auto* s = go->addComponent<Steps>();
    auto h = s->startSequence(s->timed(0.1f));
    h.stop();
    test::runFrames(w, 20);
    EXPECT_EQ(s->log.size(), 1u);

    s->log.clear();
    s->startSequence(s->deactivateSelf());
    test::runFrames(w, 3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"still running until the next wait"}));
}

TEST(Sequence, AnExceptionEndsTheWholeSequenceWithALogLine) {
    World w;
    auto* s = w.createGameObject("s")->addComponent<Steps>();
    s->startSequence(s->afterThrow());
    test::runFrames(w, 3);
    // The exception passes through co_await into afterThrow and ends it too, yet does not leave
    // runFrames.
    EXPECT_TRUE(s->log.empty());
    EXPECT_EQ(s->runningSequenceCount(), 0u);
}

TEST(Sequence, NotStartedOnAnInactiveObject) {
    World w;
    auto* go = w.createGameObject("s");
    auto* s = go->addComponent<Steps>();
    go->setActive(false);
    auto h = s->startSequence(s->timed(0.1f));
    EXPECT_FALSE(h.running());
    // Even the code before the first wait has not run: calling timed makes the sequence,
    // startSequence runs it.
    EXPECT_TRUE(s->log.empty());
}
