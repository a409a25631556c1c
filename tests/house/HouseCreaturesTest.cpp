// The creatures in the running house: the zone-0 hunter comes for the hero through door 196 (the
// navigation sees that door shut; only the link across it lets the hunter through), and the K6
// dementor drains a hero who stands in its zone.

#include <gtest/gtest.h>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/core/GameStates.h"
#include "game/creatures/MnogolikMainScript.h"
#include "game/creatures/MnogolikiyScript.h"
#include "game/energy/EnergyManager.h"
#include "house/FromASave.h"
#include "support/GameWorld.h"

namespace {

struct CreaturesInTheHouse : ::testing::Test {
    eng::World world;
    void SetUp() override {
        // Past the first dialogue.
        house::startHouse(world, "",
                          [] { eng::Prefs::instance().setInt("devka1space0scene2", 3); });
        seconds(0.2f);
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.frame(1.0 / 60);
    }
    void run(const std::string& line) {
        auto io = eng::Console::instance().runNow(line);
        ASSERT_TRUE(io.errorText.empty()) << line << ": " << io.errorText;
        seconds(2.0f / 60);
    }
    // A state, read through the moment its prop animates (the table holds a stand-in then).
    static int state(int i) {
        const int v = gh::GameStates::Instance->getGameStateValue(i);
        return v == gh::GameStates::tempGameStateValue
                   ? gh::GameStates::Instance->getPrevGameStateValue(i)
                   : v;
    }
    static float energy() { return gh::EnergyManager::Instance->GetCurrEnergy(); }
    static eng::GameObject& hunterBody() {
        auto* m = eng::GameObject::find("mnogolikZone0")->getComponent<gh::MnogolikMainScript>();
        return *m->Mnogolikiy_ACTIVEGO.get();
    }
};

constexpr int doorNew1 = 196;

}  // namespace

TEST_F(CreaturesInTheHouse, TheZoneZeroHunterBreaksInThroughTheDoorThePlayerOpened) {
    eng::NavMesh* nav = eng::NavSystem::active()->navMesh();
    ASSERT_NE(nav, nullptr);
    std::vector<eng::Vec3> corners;
    bool complete = false;
    ASSERT_TRUE(nav->calculatePath({4, 0, -2.5f}, {4, 0, 6}, corners, &complete) && complete)
        << "the link across door 196 joins the two rooms";

    run("tp 4 0.52 -2.5 0");
    seconds(1.0f);
    EXPECT_NEAR(hunterBody().transform().position().z, 6.0f, 0.3f)
        << "at its post: nothing to see through a shut door";

    run("touch doorState_new1 hand");
    EXPECT_EQ(state(doorNew1), 4) << "opened by the player";
    const float before = energy();
    float nearest = 100;
    for (int i = 0; i < 5 * 60 && energy() == before; ++i) {
        world.frame(1.0 / 60);
        nearest = std::min(nearest, hunterBody().transform().position().z);
    }
    EXPECT_LT(energy(), before) << "struck within five seconds";
    EXPECT_LT(nearest, 0.0f) << "through the doorway into the room where the hero wakes";
    EXPECT_EQ(state(doorNew1), 3) << "the door is broken in";
}

TEST_F(CreaturesInTheHouse, TheDementorOfK6DrainsAHeroInItsZone) {
    run("tp 33 0.52 -3 90");
    const float before = energy();
    seconds(3.05f);
    EXPECT_NEAR(before - energy(), 15.0f, 5.1f) << "5 a second";
}
