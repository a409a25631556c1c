/*
 * Covers small helpers around the hero: a detector for passing through in either direction, the
 * camera's fit to the screen shape, step sounds and the end of the waking animation. The step
 * tests use the full hero rig and must call startPlay first, while the others build a bare world
 * of their own. Step sounds are judged by the set of names heard against an allowed set, so the
 * tests do not depend on which clip of a group is chosen.
 */
#include <set>
#include <string>
#include <vector>

#include "HeroFixture.h"
#include "engine/render/Camera.h"
#include "game/hero/CameraResize.h"
#include "game/hero/DirectionCollider.h"
#include "game/hero/HeroGoAnimatorScript.h"
#include "game/hero/WakeUpAnimScript.h"

namespace {

using hero::HeroWorld;
using GCT = gh::LocationManager::GameControlType;

// ---- pass detector

struct Passes {
    int p12 = 0, p21 = 0;
};

// The listeners hold the counters by reference, so the counters must stay alive as long as the
// detector can fire.
gh::DirectionCollider* detector(eng::World& w, Passes& out) {
    auto* d = w.createGameObject("pass")->addComponent<gh::DirectionCollider>();
    d->pass12.addListener(eng::Delegate<>::fromFunction([&out] { ++out.p12; }));
    d->pass21.addListener(eng::Delegate<>::fromFunction([&out] { ++out.p21; }));
    return d;
}

TEST(PassDetector, FiresOncePerCrossingAndNeverOnATurnBack) {
    // "+1" enters volume 1, "-0" leaves the centre ...
    struct Case {
        const char* walk;
        std::vector<const char*> steps;
        int p12, p21;
    };
    // A pass needs the far side to be entered after the near side and the centre; going from one
    // straight to two counts as nothing. In the fifth walk the centre is never left before side
    // one is entered again, so the way back counts too. In the last, the repeated "+2" must not
    // add a second pass.
    const Case cases[] = {
        {"one to two", {"+1", "+0", "-1", "+2", "-0", "-2"}, 1, 0},
        {"two to one", {"+2", "+0", "-2", "+1", "-0", "-1"}, 0, 1},
        {"back out of one before the centre", {"+1", "-1", "+1", "-1"}, 0, 0},
        {"into the centre and back to one", {"+1", "+0", "-1", "+1", "-0", "-1"}, 0, 0},
        {"one to two and back", {"+1", "+0", "-1", "+2", "-2", "+1", "-0", "-1"}, 1, 1},
        {"side two from nowhere without the centre", {"+2", "-2", "+1", "-1"}, 0, 0},
        {"one, then two without the centre", {"+1", "+2", "-1", "-2"}, 0, 0},
        {"lingering in two while crossing", {"+1", "+0", "+2", "+2", "-1", "-0", "-2"}, 1, 0},
    };
    for (const Case& c : cases) {
        // Each walk gets a new world and detector, so a half-finished crossing cannot carry over
        // into the next case.
        eng::World w;
        Passes got;
        gh::DirectionCollider* d = detector(w, got);
        for (const char* s : c.steps) {
            // The digit character becomes the volume index, so "+2" calls trigEnter(2).
            const int idx = s[1] - '0';
            if (s[0] == '+')
                d->trigEnter(idx);
            else
                d->trigExit(idx);
        }
        EXPECT_EQ(got.p12, c.p12) << c.walk;
        EXPECT_EQ(got.p21, c.p21) << c.walk;
    }
}

// ---- aspect fitter

TEST(CameraResize, ANarrowerScreenGrowsTheOrthographicSizeAWiderOneLeavesIt) {
    // The screen size is global, so it is kept here and put back at the end for the tests that
    // follow.
    const int w0 = eng::Screen::width(), h0 = eng::Screen::height();
    struct Case {
        int w, h;
        float size;
    };
    // The size grows by 16:9 divided by the screen's aspect, which keeps the visible width. At
    // 1024x768 that is (16/9) / (4/3) = 4/3, so 4 becomes about 5.33; at 900x900 it becomes about
    // 7.11. The other two are 16:9 or wider and stay at 4.
    for (const Case c : {Case{1024, 768, 4 * 4.0f / 3}, Case{1024, 576, 4}, Case{2400, 1080, 4},
                         Case{900, 900, 4 * 16.0f / 9}}) {
        eng::Screen::set(c.w, c.h);
        eng::World w;
        auto* go = w.createGameObject("ortho");
        auto* cam = go->addComponent<eng::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 4;
        go->addComponent<gh::CameraResize>();
        test::runFrames(w, 1);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4f) << c.w << "x" << c.h;
    }
    eng::Screen::set(w0, h0);
}

// ---- step sounds

class Steps : public HeroWorld {
  protected:
    gh::HeroGoAnimatorScript* steps() const {
        // The script sits on the animator's object, not on the hero's own, and is looked up on
        // each call.
        return hero->heroGoAnimator->getComponent<gh::HeroGoAnimatorScript>();
    }
    // The names of the sounds live after `n` step events.
    std::set<std::string> play(int n) {
        // No frame runs between the calls, and sounds already live are counted as well, so callers
        // clear them first to see just these steps.
        for (int i = 0; i < n; ++i) steps()->playStepSound();
        std::set<std::string> names;
        for (const auto& s : gh::SoundManager::Instance()->liveSounds()) names.insert(s->Name);
        return names;
    }
    static std::set<std::string> named(std::initializer_list<int> ids) {
        std::set<std::string> out;
        for (int i : ids) out.insert("S" + std::to_string(i));
        return out;
    }
    void clearSounds() { seconds(1.5); }  // the step clips are short; finished ones go
};

TEST_F(Steps, EachFloorPlaysItsOwnStepsQuietlyAndTheAirNone) {
    startPlay();
    struct Case {
        float z;
        std::set<std::string> allowed;
    };
    // Each z is the middle of a floor 10 units long. The last floor has no tag and still has a
    // group of sounds of its own.
    const Case cases[] = {{5, named({6, 7, 8, 9})},
                          {15, named({2, 3, 4, 5})},
                          {25, named({15, 16, 17, 18})},
                          {35, named({141, 142, 143, 144})}};
    for (const Case& c : cases) {
        hero->spawnOnPosition(eng::Vec3{0, 0.52f, c.z}, eng::Quat{1, 0, 0, 0});
        // The frames let the hero's floor detection catch up with the new position; the pause
        // after them removes sounds left from the previous floor.
        frames(3);
        clearSounds();
        const auto got = play(12);
        // Checked on its own because the loop below would pass on an empty set.
        EXPECT_FALSE(got.empty()) << "z " << c.z;
        for (const auto& n : got) EXPECT_TRUE(c.allowed.count(n)) << n << " at z " << c.z;
        for (const auto& s : gh::SoundManager::Instance()->liveSounds())
            EXPECT_FLOAT_EQ(s->GetVolume(), gh::HeroGoAnimatorScript::stepVolume);
        EXPECT_EQ(steps()->floorType, hero->floorType);
    }
    // No floor reaches z -30, so the hero is still in the air after the 1.5 seconds spent clearing
    // sounds.
    hero->spawnOnPosition(eng::Vec3{0, 8, -30}, eng::Quat{1, 0, 0, 0});
    frames(3);
    clearSounds();
    EXPECT_TRUE(play(5).empty()) << "not grounded: no steps";
}

TEST_F(Steps, TheMouseFormPattersAnywhere) {
    startPlay();
    location->setGameControlType(GCT::mouse);
    clearSounds();
    const auto got = play(12);
    EXPECT_FALSE(got.empty());
    for (const auto& n : got) EXPECT_TRUE(named({327, 328, 329, 330, 331, 332}).count(n)) << n;
    // Going back to the basic form must also bring back the steps of the floor, here the wood the
    // hero stands on.
    location->setGameControlType(GCT::basic);
    clearSounds();
    for (const auto& n : play(6)) EXPECT_TRUE(named({6, 7, 8, 9}).count(n)) << n;
}

TEST_F(Steps, WalkingPlaysStepsFromTheAnimationStandingStillNone) {
    startPlay();
    clearSounds();
    std::size_t heard = 0;
    in().holdAxis("Vertical", 1);
    for (int i = 0; i < 90; ++i) {
        frames(1);
        // Keeps the peak over 90 frames, since a short clip may have ended by the time the walk is
        // over.
        heard = std::max(heard, gh::SoundManager::Instance()->liveSounds().size());
    }
    in().holdAxis("Vertical", 0);
    EXPECT_GE(heard, 1u);
    // The hero gets a second to come to rest and the last steps time to end, so a sound after the
    // next two seconds would come from standing still.
    seconds(1);
    clearSounds();
    seconds(2);
    EXPECT_TRUE(gh::SoundManager::Instance()->liveSounds().empty());
}

// ---- waking animation end

TEST(WakeUpAnim, TheLastFrameCallsBackOnceAndRemovesTheAnimation) {
    eng::World w;
    auto* go = w.createGameObject("wake");
    auto* s = go->addComponent<gh::WakeUpAnimScript>();
    int calls = 0;
    s->initCalBack([&] { ++calls; });
    // The reference turns false when the object is destroyed, whereas the raw pointer could not be
    // tested after that.
    eng::Ref<eng::GameObject> ref(go);
    s->endAnimation();
    // The second call comes before a frame has run, so the callback has to be guarded against
    // repetition and cannot count on the object being gone.
    s->endAnimation();
    EXPECT_EQ(calls, 1);
    test::runFrames(w, 1);
    EXPECT_FALSE(ref);
}

}  // namespace
