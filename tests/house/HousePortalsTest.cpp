// The house's jumps and portals, walked into as a player walks: the vault's eleven doors and
// their table, the picture of K16, the chest of K23 and a seamless wardrobe pair.

#include <gtest/gtest.h>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/core/GameStates.h"
#include "game/hero/HeroMoveController.h"
#include "game/hero/HeroScript.h"
#include "game/interaction/TouchListener.h"
#include "game/locations/HouseRoom.h"
#include "game/locations/LocationScript1.h"
#include "house/FromASave.h"
#include "support/GameWorld.h"

namespace {

struct HousePortals : ::testing::Test {
    eng::World world;
    void SetUp() override {
        house::startHouse(world, "");
        frames(10);
    }
    void TearDown() override { eng::Input::scripted().holdAxis("Vertical", 0); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    void run(const std::string& line) {
        auto io = eng::Console::instance().runNow(line);
        EXPECT_TRUE(io.errorText.empty()) << line << ": " << io.errorText;
        frames(2);
    }
    // Stands at (x, z) facing `yaw` and walks on for `seconds`, letting go of the joystick
    // as a jump takes him; the jump's zoom is over within the second after.
    void walk(float x, float z, float yaw, float seconds) {
        run("tp " + std::to_string(x) + " 0.52 " + std::to_string(z) + " " + std::to_string(yaw));
        eng::Input::scripted().holdAxis("Vertical", 1);
        for (int i = 0; i < static_cast<int>(seconds * 60) && !gh::HeroScript::current->isJumping();
             ++i)
            frames(1);
        eng::Input::scripted().holdAxis("Vertical", 0);
        frames(60);
    }
    eng::Vec3 hero() const { return gh::HeroMoveController::current->transform().position(); }
    static int state(gh::GameStates::gameStatesSpace0 s) {
        return gh::GameStates::Instance->getGameStateValue(static_cast<int>(s));
    }
    static void setState(gh::GameStates::gameStatesSpace0 s, int v) {
        gh::GameStates::Instance->setGameStateValue(static_cast<int>(s), v, true, true);
    }
    static std::string roomOf(const eng::Vec3& p) {
        for (const gh::HouseRoom* r : gh::HouseRoom::all())
            if (r->contains(p)) return r->roomName;
        return "";
    }
    static void expectNear(const eng::Vec3& p, float x, float z, float tol = 0.6f) {
        EXPECT_NEAR(p.x, x, tol);
        EXPECT_NEAR(p.z, z, tol);
    }
};

using S = gh::GameStates::gameStatesSpace0;

}  // namespace

TEST_F(HousePortals, TheVaultDoorsFollowTheTableAndTheWayBackRemembersTheLastDoor) {
    ASSERT_FALSE(eng::Prefs::instance().hasKey("fromPortalIndKey"));
    // On a fresh install the way back leads to point 6.
    walk(-17.5f, -8.0f, 90, 1.5f);
    expectNear(hero(), -7.5f, -2.0f);
    // Door 8 leads to point 2 and is remembered...
    walk(-12.5f, -4.0f, 90, 1.5f);
    expectNear(hero(), -12.5f, -10.0f);
    EXPECT_EQ(eng::Prefs::instance().getInt("fromPortalIndKey", -1), 8);
    // ...so the way back now leads to point 8, and remembers itself.
    walk(-17.5f, -8.0f, 90, 1.5f);
    expectNear(hero(), -2.5f, -6.0f);
    EXPECT_EQ(eng::Prefs::instance().getInt("fromPortalIndKey", -1), 10);
    // Door 6 leads to point 10.
    walk(-7.5f, -2.5f, 0, 1.5f);
    expectNear(hero(), -1.5f, -8.0f);
    EXPECT_EQ(roomOf(hero()), "z0Maze");
}

TEST_F(HousePortals, ThePictureCarriesTheHeroBehindItAndTellsTheStoryOnlyTheFirstTime) {
    // Shut, the painting is only a painting.
    walk(10.5f, 30.0f, 270, 1.5f);
    EXPECT_EQ(roomOf(hero()), "K16");
    EXPECT_EQ(state(S::heroLocationState), 1);
    setState(S::prohodKartina_K16, 2);
    frames(2);
    walk(10.5f, 30.0f, 270, 1.5f);
    EXPECT_EQ(roomOf(hero()), "K18");
    expectNear(hero(), 204.0f, 1.5f, 0.4f);
    EXPECT_EQ(state(S::heroLocationState), 2);
    EXPECT_EQ(state(S::monolog_29), 2);
    EXPECT_EQ(state(S::devka10), 2);
    // The second time only the place changes.
    setState(S::heroLocationState, 1);
    setState(S::devka10, 3);
    walk(10.5f, 30.0f, 270, 1.5f);
    EXPECT_EQ(state(S::heroLocationState), 2);
    EXPECT_EQ(state(S::devka10), 3);
}

TEST_F(HousePortals, TheChestTakesTheHeroDownOnlyOnceItIsReady) {
    gh::LocationScript1* loc = gh::LocationScript1::Instance.get();
    ASSERT_NE(loc, nullptr);
    run("goto K23");
    setState(S::sunduk_k23, 2);
    loc->jumpToSunduk();
    frames(60);
    EXPECT_EQ(state(S::heroLocationState), 1);
    EXPECT_EQ(roomOf(hero()), "K23");
    // Ready, its darkness shows and the hand on it goes down.
    setState(S::sunduk_k23, 3);
    frames(2);
    eng::GameObject* passage = eng::GameObject::find("sundukK23Passage");
    ASSERT_NE(passage, nullptr);
    auto* touch = passage->getComponentInChildren<gh::TouchListener>();
    ASSERT_NE(touch, nullptr);
    touch->UseHandPressed();
    frames(60);
    EXPECT_EQ(state(S::heroLocationState), 3);
    EXPECT_EQ(state(S::monolog_49), 2);
    EXPECT_EQ(state(S::devka13), 3);
    EXPECT_EQ(roomOf(hero()), "K29");
}

TEST_F(HousePortals, AnOpenWardrobePortalIsWalkedThroughWithoutAJump) {
    // Shut, its doors stop the hero in K1.
    walk(24.5f, -1.0f, 270, 1.5f);
    EXPECT_EQ(roomOf(hero()), "K1");
    eng::GameObject* doors = eng::GameObject::find("SkafPortal1K1Doors");
    ASSERT_NE(doors, nullptr);
    doors->getComponent<gh::TouchListener>()->UseHandPressed();
    frames(5);
    EXPECT_EQ(state(S::SkafPortal1_1K1), 2);
    EXPECT_FALSE(doors->activeSelf());
    // Open, he walks on into the wardrobe of K2 and out of it, still facing the way he went.
    walk(24.5f, -1.0f, 270, 2.0f);
    EXPECT_EQ(roomOf(hero()), "K2");
    EXPECT_GT(hero().x, 22.8f);
    EXPECT_NEAR(hero().z, 4.9f, 0.4f);
    EXPECT_EQ(state(S::heroLocationState), 1);
}

TEST_F(HousePortals, EachJumpGateCarriesTheHeroOnlyWhileItsStateOpensIt) {
    struct Gate {
        S state;
        float x, z, yaw;  // where the hero starts walking
        const char* from;
        const char* to;
    };
    const Gate gates[] = {
        {S::portal1_2, 79.0f, 41.5f, 0, "zmAltars", "z0Upper"},
        {S::prohodZoneMainPeshera, 52.5f, 37.0f, 270, "zmCourt", "caveHall"},
        {S::SkafPortal5, 107.5f, 69.0f, 90, "K28", "K0"},
        {S::shkafPortal6, -17.8f, -9.0f, 180, "z0Maze", "zmCourt"},
    };
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.from);
        setState(g.state, 1);
        frames(2);
        walk(g.x, g.z, g.yaw, 1.5f);
        EXPECT_EQ(roomOf(hero()), g.from);
        setState(g.state, 2);
        frames(2);
        walk(g.x, g.z, g.yaw, 1.5f);
        EXPECT_EQ(roomOf(hero()), g.to);
    }
}
