#include <functional>

#include "HeroFixture.h"

namespace {

using eng::math::euler;
using hero::HeroWorld;

class Place : public HeroWorld {
  protected:
    eng::Prefs& prefs() { return eng::Prefs::instance(); }
    eng::Vec3 saved() {
        return {prefs().getFloat("posHeroXspace1scene3", -99),
                prefs().getFloat("posHeroYspace1scene3", -99),
                prefs().getFloat("posHeroZspace1scene3", -99)};
    }
    void forgetSaved() {
        for (const char* k :
             {"posHeroXspace1scene3", "posHeroYspace1scene3", "posHeroZspace1scene3"})
            prefs().deleteKey(k);
    }
    // Looks 30 degrees down and 40 to the right, as a drag would leave the view.
    void lookAway() {
        hero->rotateContYGO->transform().setRotation(euler(0, 40, 0));
        hero->rotateContXGO->transform().setRotation(euler(30, 40, 0));
    }
    std::uint64_t steps() { return world.clock().physicsStepCount; }
};

TEST_F(Place, SpawnTeleportAndTheSavedPositionOfTheSpace) {
    startPlay();
    struct Case {
        const char* what;
        std::function<void()> act;
        eng::Vec3 pos;
        float yaw;
        float pitch;  // signed; within a degree
    };
    const eng::Vec3 p{1.5f, 0.52f, 4};
    const Case cases[] = {
        {"load without a save: origin, yaw 0",
         [&] {
             forgetSaved();
             hero->jumpOnSavedPosOnLoadGame();
         },
         {0, 0, 0},
         0,
         0},
        {"load with a save",
         [&] {
             prefs().setFloat("posHeroXspace1scene3", 2);
             prefs().setFloat("posHeroYspace1scene3", 0.6f);
             prefs().setFloat("posHeroZspace1scene3", 7);
             prefs().setFloat("posHeroXspace0scene2", 50);  // the other space's
             hero->jumpOnSavedPosOnLoadGame();
         },
         {2, 0.6f, 7},
         0,
         0},
        {"spawn: the point's yaw, the view level",
         [&] { hero->spawnOnPosition(p, euler(20, 135, 5)); }, p, 135, 0},
        {"spawn turned by two points' yaw difference (from 100 - to 30)",
         [&] { hero->spawnOnPositionCalcRot(p, euler(0, 30, 0), euler(0, 100, 0)); }, p, 110, 0},
        {"teleport keeps the pitch",
         [&] { hero->Teleport1(nullptr, nullptr, p, euler(0, 250, 0)); }, p, 250, 30},
    };
    for (const Case& c : cases) {
        lookAway();
        forgetSaved();
        c.act();
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(glm::distance(pos(), c.pos), 0, 1e-4f);
        EXPECT_NEAR(
            eng::math::angle(hero->rotateContYGO->transform().rotation(), euler(0, c.yaw, 0)), 0,
            0.01f);
        EXPECT_NEAR(pitch(), c.pitch, 1.0f);
        EXPECT_EQ(saved(), c.pos) << "saved at once";
        EXPECT_EQ(hero->prevPos, c.pos);
        EXPECT_EQ(hero->currPos, c.pos) << "the speed meter sees no jump";
    }
    // Teleport turns the body too; the others leave that to the next move step.
    hero->Teleport1(nullptr, nullptr, p, euler(0, 250, 0));
    EXPECT_NEAR(eng::math::angle(hero->transform().rotation(), euler(0, 250, 0)), 0, 0.01f);
    // A spawn moves the view with the hero at once.
    hero->spawnOnPosition(eng::Vec3{-2, 0.52f, 3}, eng::Quat{1, 0, 0, 0});
    EXPECT_EQ(hero->posContGO->transform().position(), eng::Vec3(-2, 0.52f, 3));
}

// A spawn while the player has no control (a new game's waking) leaves the hero where it put
// him, whatever the body was doing before.
TEST_F(Place, ASpawnStartsTheHeroAtRest) {
    startPlay();
    location->setControlModeToDisable();
    hero->body()->setVelocity(eng::Vec3{3, 0, -1});
    const eng::Vec3 p{-2, 0.52f, 3};
    hero->spawnOnPosition(p, eng::Quat{1, 0, 0, 0});
    seconds(2);
    EXPECT_NEAR(hero->transform().position().x, p.x, 0.05f);
    EXPECT_NEAR(hero->transform().position().z, p.z, 0.05f);
}

TEST_F(Place, ThePositionIsSavedEvery30PhysicsStepsWhileTheHeroIsAlive) {
    startPlay();
    in().holdAxis("Vertical", 0.3f);  // walking, so every save writes a new place
    auto stepsUntilSaved = [&] {
        forgetSaved();
        const std::uint64_t from = steps();
        while (!prefs().hasKey("posHeroZspace1scene3") && steps() - from < 200) frames(1);
        return steps() - from;
    };
    stepsUntilSaved();  // into the rhythm
    EXPECT_EQ(stepsUntilSaved(), 30u);
    EXPECT_EQ(stepsUntilSaved(), 30u);
    EXPECT_NEAR(saved().z, hero->prevPos.z, 0.1f) << "where the hero was in that step";

    location->IsHeroAlive(false);
    forgetSaved();
    seconds(2);
    EXPECT_FALSE(prefs().hasKey("posHeroZspace1scene3")) << "not while dead";
}

}  // namespace
