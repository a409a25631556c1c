// The creatures in their test scene, driven as the game drives them: the hero moved by the
// console, the blows and kills caught by stand-ins for the hero's damage interfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/IdecHealthHero.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/creatures/DementorKillZoneScript.h"
#include "game/creatures/IHeroScriptedAttack.h"
#include "game/creatures/MnogolikMainScript.h"
#include "game/creatures/MnogolikTrigger.h"
#include "game/creatures/MnogolikZone0Script.h"
#include "game/creatures/MnogolikiyScript.h"
#include "game/creatures/NevidimkaZone1Script.h"
#include "game/creatures/PrizrakNScript.h"
#include "game/interaction/LocationManager.h"
#include "game/interaction/TouchListener.h"
#include "game/inventory/InventoryManager.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace {

constexpr int hunterState = 244;    // mnogolikPortalRoom3_1
constexpr int dementorState = 133;  // dementor0_K0
// Index of a game state that the tests set to 3 for the mantle put on and to 2 for taken off.
constexpr int mantle = 11;
constexpr int keyItem = 33;

// Takes the hero's place behind both damage interfaces and writes calls down instead of hurting
// him, so one test can count several blows on a hero who stays alive. Entry i of enemy and entry i
// of spawns belong to the same blow.
struct Blows : eng::Component, gh::IdecHealthHero, gh::IHeroScriptedAttack {
    std::vector<gh::decEnergyType> enemy;
    std::vector<eng::Transform*> spawns;
    int drains = 0;
    std::vector<float> killDelays;
    void decHeroEnergyOnDamageEnemy(gh::decEnergyType t, eng::Transform* s) override {
        enemy.push_back(t);
        spawns.push_back(s);
    }
    // Left empty because the tests count only what creatures do.
    void decHeroEnergyOnDamageOther(gh::decEnergyType, eng::Transform*) override {}
    void decEnergyOnDementorTake(eng::Transform*) override { ++drains; }
    void DamageHeroAndMoveTCell(const eng::Vec3&, eng::Transform*, float delay,
                                gh::decEnergyType t) override {
        // Checked here because the type is not stored; a mismatch fails whichever test is running.
        EXPECT_EQ(t, gh::decEnergyType::damageDementor);
        killDelays.push_back(delay);
    }
};

class Creatures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::registerAllTypes();
        // The suite's setup runs again when the tests are repeated in one process; the static
        // keeps the commands from being registered a second time.
        static const bool once = [] {
            gh::registerGameCommands();
            return true;
        }();
        (void)once;
    }
    void SetUp() override {
        test::startHeadlessGame(*world, 0);
        start();
    }
    // Has to come before the World is destroyed, since the World owns the component and the Seam
    // would be left pointing at it.
    void TearDown() override { gh::Seam<gh::IHeroScriptedAttack>::detach(blows); }

    // Loads the scene and waits for the hero to wake and take control.
    void start() {
        ASSERT_TRUE(eng::SceneManager::instance().loadNow("CreatureTest"));
        // Stops at the first frame in which the hero is alive and gives up after 1200 frames,
        // which is 20 s of game time.
        for (int i = 0; i < 60 * 20 && !heroAlive(); ++i) frames(1);
        ASSERT_TRUE(heroAlive()) << "the hero never woke";
        auto* go = eng::World::current().createGameObject("blows");
        blows = go->addComponent<Blows>();
        gh::LocationManager::Instance->idecHealth = blows;
        gh::Seam<gh::IHeroScriptedAttack>::attach(blows);
    }
    // A new run on the same saves: what a player sees after closing the game and coming back.
    void restart() {
        gh::Seam<gh::IHeroScriptedAttack>::detach(blows);
        eng::Prefs::instance().commit();
        world.reset();
        world = std::make_unique<eng::World>();
        eng::AppOptions o;
        o.headless = true;
        eng::addEngineSystems(*world, o);
        start();
    }
    static bool heroAlive() {
        return gh::LocationManager::Instance && gh::LocationManager::Instance->IsHeroAlive();
    }
    void frames(int n) { test::runFrames(*world, n); }
    // Adding 0.5 rounds to the nearest frame, so a product such as 107.99 gives 108 and not 107.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    // Moves the hero with the console command at a fixed height of 0.52, then runs two frames so
    // that sight and trigger volumes can react to the new place. Timings in the tests therefore
    // start about 0.03 s before their own wait.
    void tp(float x, float z) {
        auto io = eng::Console::instance().runNow("tp " + std::to_string(x) + " 0.52 " +
                                                  std::to_string(z) + " 0");
        ASSERT_TRUE(io.errorText.empty()) << io.errorText;
        frames(2);
    }
    static int state(int i) { return gh::GameStates::Instance->getGameStateValue(i); }
    static void setState(int i, int v) {
        gh::GameStates::Instance->setGameStateValue(i, v, true, true);
    }
    // Looked up anew at each call, because restart replaces the scene and a kept reference would
    // dangle. The object has to be in the scene, as the result of find is not checked.
    static gh::MnogolikMainScript& hunter() {
        return *eng::GameObject::find("hunter1")->getComponent<gh::MnogolikMainScript>();
    }
    // The part that walks is a separate object with its own script; the hunter's own object holds
    // the references to it and to the ice.
    static gh::MnogolikiyScript& body() {
        return *hunter().Mnogolikiy_ACTIVEGO->getComponent<gh::MnogolikiyScript>();
    }
    // Where the body belongs: its distance from the hunter's own object tells whether it has come
    // home.
    static eng::Vec3 post() { return hunter().transform().position(); }
    static gh::DementorKillZoneScript& dementor() {
        return *eng::GameObject::find("dementor1/live/killZone")
                    ->getComponent<gh::DementorKillZoneScript>();
    }
    // Throws a freezing ball at `at` from 2 m away along `dir`.
    void throwFreezingBall(const eng::Vec3& at, eng::Vec3 dir = {0, 0, 1}) {
        auto* ball = eng::World::current().createGameObject("ball");
        ball->tag = "magicFroze";
        // With the default direction and a target at z = 8 the ball starts at z = 6, 1.2 m up. At
        // 8 m/s it covers the 2 m in 0.25 s, well inside the 0.6 s run below. These figures need
        // dir to be of length 1.
        ball->transform().setPosition(at + eng::Vec3(0, 1.2f, 0) - 2.0f * dir);
        ball->addComponent<eng::SphereCollider>()->setRadius(0.2f);
        auto* rb = ball->addComponent<eng::Rigidbody>();
        // Keeps the flight level, so the ball arrives at the height it started from.
        rb->setUseGravity(false);
        rb->setVelocity(8.0f * dir);
        seconds(0.6f);
    }

    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    Blows* blows = nullptr;
};

TEST_F(Creatures, HunterSeesOnlyInTheOpenAndWithinRange) {
    tp(-3.0f, 2.0f);  // behind the stone screen, 8 m away
    seconds(1);
    EXPECT_FALSE(body().isHuntMode) << "seen through a wall";
    tp(0.0f, post().z - 10.9f);  // in the open, just beyond the 10 m of sight from its eye
    seconds(1);
    EXPECT_FALSE(body().isHuntMode) << "seen beyond its range";
    tp(0.0f, post().z - 7.0f);
    // With the two frames inside tp the hunter has four frames to notice the hero, so sight has to
    // work almost at once.
    frames(2);
    EXPECT_TRUE(body().isHuntMode);
}

TEST_F(Creatures, HunterHuntsStrikesOnceAndWalksBackToItsPost) {
    tp(0.0f, post().z - 7.0f);
    // 4.5 m to close at 2.2 m/s, then the blow 0.6 s into the strike.
    for (int i = 0; i < 60 * 4 && blows->enemy.empty(); ++i) frames(1);
    // The loop stops at the first blow, so a size other than 1 means none came in time or two came
    // in one frame.
    ASSERT_EQ(blows->enemy.size(), 1u) << "not struck within 4 s";
    EXPECT_EQ(blows->enemy[0], gh::decEnergyType::damageMnogolik);
    // The blow also carries the place where the hero is to be put, here the start position of the
    // scene.
    EXPECT_EQ(blows->spawns[0], &eng::GameObject::find("heroSpawnPositionOnStart")->transform());
    EXPECT_FALSE(body().mayStartHunt);
    // Still close, but no second hunt until the strike is over; then it sets off home.
    seconds(1.0f);
    EXPECT_FALSE(body().isHuntMode);
    tp(0.0f, -12.0f);  // back in the hall, out of sight
    seconds(8);
    // Still the one blow from before: the walk home added none.
    EXPECT_EQ(blows->enemy.size(), 1u);
    EXPECT_STREQ(body().stateName(), "stand");
    // Standing is not enough, as it could have stopped on the way; it must also be within 0.8 m of
    // its post.
    EXPECT_LT(glm::length(body().transform().position() - post()), 0.8f);
}

TEST_F(Creatures, HunterBreaksTheFirstDoorAlsoWhileItStillSwings) {
    constexpr int door = 196;  // doorState_new1: 4 opened by the player, 3 broken
    auto* doorway = eng::World::current().createGameObject("doorway");
    doorway->addComponent<gh::MnogolikTrigger>();
    auto* volume = doorway->addComponent<eng::BoxCollider>();
    volume->setIsTrigger(true);
    doorway->transform().setPosition({100, 0, 100});  // away from everything in the room

    setState(door, 4);
    gh::GameStates::Instance->setTempGameStateValue(door);  // its move prop blocks it mid-swing
    // Called by hand with the doorway's volume, so the hunter need not walk there and no frame
    // runs: the door has to go from 4 to 3 within the call, even with its temporary mark set.
    body().onTriggerEnter(*volume);
    EXPECT_EQ(state(door), 3);

    setState(door, 2);
    body().onTriggerEnter(*volume);
    EXPECT_EQ(state(door), 2) << "only an opened door is broken";
}

TEST_F(Creatures, HunterGivesUpTwoSecondsAfterLosingSight) {
    tp(0.0f, post().z - 8.0f);
    // The hunt must have begun before the hero vanishes, or the times below would measure nothing.
    frames(2);
    ASSERT_TRUE(body().isHuntMode);
    tp(0.0f, -12.0f);
    // Together with the two frames of tp this is about 1.83 s out of sight, just short of the 2 s;
    // the further 0.4 s below brings it to about 2.23 s.
    seconds(1.8f);
    EXPECT_TRUE(body().isHuntMode) << "gave up before 2 s";
    seconds(0.4f);
    EXPECT_FALSE(body().isHuntMode);
    // Giving up leads straight into the walk home, not to standing where it lost the hero.
    EXPECT_TRUE(body().isGoNow);
    EXPECT_STREQ(body().stateName(), "return");
}

TEST_F(Creatures, FrozenHunterStaysIceAcrossARestartAndBreaksForTheKey) {
    tp(0.0f, -12.0f);
    // Moved off its post so that the saved place of the ice differs from the place where the scene
    // puts the hunter; otherwise the check after the restart could pass without any saving.
    body().transform().setPosition(post() + eng::Vec3(1.0f, 0, -1.5f));
    frames(2);
    // Read back after two frames, because the body may have moved from where it was put.
    const eng::Vec3 at = body().transform().position();
    throwFreezingBall(at);
    // State 2 means frozen: the live body is switched off and the ice takes over.
    ASSERT_EQ(state(hunterState), 2);
    EXPECT_FALSE(hunter().Mnogolikiy_ACTIVEGO->activeSelf());
    // The preference key ends in the hunter's own state index, 244.
    EXPECT_FLOAT_EQ(eng::Prefs::instance().getFloat("mnogolikLedPosxKEY244"), at.x);

    restart();
    // Fetched after the restart, since the ice of the old World no longer exists.
    eng::GameObject* ice = hunter().MnogolikLed_ACTIVE_BTNGO.get();
    ASSERT_TRUE(ice->activeInHierarchy());
    EXPECT_LT(glm::length(ice->transform().position() - at), 0.01f);
    EXPECT_TRUE(hunter().MnogolikLedCollider->enabled());
    EXPECT_FALSE(hunter().Mnogolikiy_ACTIVEGO->activeSelf());

    // Broken with the hand, as the player does it.
    auto* touch =
        eng::GameObject::find("hunter1/ice/mnogolikLed")->getComponent<gh::TouchListener>();
    auto shown = gh::TouchListener::TouchTypeToUI::none;
    // The listener reports through its callbacks what kind of touch it offers; anything but none
    // shows that the ice can be pressed before the press is made.
    touch->updateTouchObjState([&](auto s) { shown = s; }, [](float) {}, [](float) {});
    ASSERT_NE(shown, gh::TouchListener::TouchTypeToUI::none);
    touch->UseHandPressed();
    seconds(0.5f);
    // Breaking takes the state from 2 to 3, puts the key in the inventory and switches the
    // collider off.
    EXPECT_EQ(state(hunterState), 3);
    EXPECT_TRUE(gh::InventoryManager::Instance->isItemInInventory(keyItem));
    EXPECT_FALSE(hunter().MnogolikLedCollider->enabled());

    restart();
    // A second restart shows that the broken state is restored from the saves: the animator is set
    // to its broken pose and the collider stays off, though the ice object itself remains active.
    EXPECT_EQ(hunter().MnogolikLedAnimator->getInteger("intPar"), 2);
    EXPECT_FALSE(hunter().MnogolikLedCollider->enabled());
    EXPECT_TRUE(hunter().MnogolikLed_ACTIVE_BTNGO->activeInHierarchy());
}

TEST_F(Creatures, DementorDrainsEverySecondUntilTheMantleIsOn) {
    tp(5.0f, -4.0f);  // in the drain zone, outside the kill zone
    seconds(3.0f);
    // One drain a second gives 2 or 3 in 3 s, depending on whether the last one falls just inside
    // the wait.
    EXPECT_GE(blows->drains, 2);
    EXPECT_LE(blows->drains, 3);
    EXPECT_EQ(dementor().dementorState, gh::DementorKillZoneScript::attacking);

    // The state is set before the event is sent, so a listener that reads it finds the mantle
    // already on.
    setState(mantle, 3);
    gh::EventManager::TriggerEvent(gh::MyEventsNames::MANTIYA_ODEL, true);
    const int before = blows->drains;
    seconds(3.0f);
    // Without the mantle another 3 s would have brought at least two more drains.
    EXPECT_EQ(blows->drains, before);
    EXPECT_EQ(dementor().dementorState, gh::DementorKillZoneScript::calm);
    EXPECT_TRUE(blows->killDelays.empty());
}

TEST_F(Creatures, DementorKillZoneKillsUnlessTheMantleIsWorn) {
    setState(mantle, 3);
    // The hero comes in by way of the drain zone, so the mantle is tried against both zones before
    // it is taken off.
    tp(5.0f, -4.0f);
    tp(7.3f, -4.0f);  // into the kill zone, mantle on
    seconds(1);
    EXPECT_TRUE(blows->killDelays.empty());
    EXPECT_EQ(blows->drains, 0);

    setState(mantle, 2);
    gh::EventManager::TriggerEvent(gh::MyEventsNames::MANTIYA_SNYAL, true);
    // No frame has run since the event, so the kill comes from the event itself. The hero was
    // already inside and does not have to enter the zone again.
    ASSERT_EQ(blows->killDelays.size(), 1u);
    EXPECT_FLOAT_EQ(blows->killDelays[0], 0.6f);
    EXPECT_EQ(dementor().dementorState, gh::DementorKillZoneScript::killing);
    seconds(3.2f);
    // The killing state ends by itself, although the hero has not been moved away.
    EXPECT_EQ(dementor().dementorState, gh::DementorKillZoneScript::idle);
}

TEST_F(Creatures, FrozenDementorIgnoresTheHero) {
    const eng::Vec3 at = eng::GameObject::find("dementor1")->transform().position();
    throwFreezingBall(at);
    ASSERT_EQ(state(dementorState), 2);
    EXPECT_TRUE(eng::GameObject::find("dementor1/ice")->activeInHierarchy());
    frames(2);
    // The same two steps that lead to drains and a kill when the dementor is not frozen and the
    // mantle is off.
    tp(5.0f, -4.0f);
    tp(7.3f, -4.0f);
    seconds(2);
    EXPECT_EQ(blows->drains, 0);
    EXPECT_TRUE(blows->killDelays.empty());
}

// Counts one kind of blow, because other creatures share the scene and the same recorder.
int countOf(const std::vector<gh::decEnergyType>& v, gh::decEnergyType t) {
    return static_cast<int>(std::count(v.begin(), v.end(), t));
}

TEST_F(Creatures, ZoneZeroGuardianStrikesEveryFourSecondsUntilFrozen) {
    constexpr auto blow = gh::decEnergyType::mnogolikZone0;
    tp(-4.0f, -5.5f);  // in its kill volume
    seconds(9.3f);     // strikes at 0, 4 and 8 s, each landing 1 s later
    // The blows land at 1, 5 and 9 s, so the third is in by 9.3 s and a fourth would come only at
    // 13 s.
    EXPECT_EQ(countOf(blows->enemy, blow), 3);
    tp(0.0f, -12.0f);
    // A blow lands 1 s after its strike began, so 2 s away lets one already under way arrive
    // before the count is taken.
    seconds(2.0f);
    const int before = countOf(blows->enemy, blow);
    tp(-4.0f, -5.5f);  // back in: struck at once, not at the old rhythm
    seconds(1.2f);
    EXPECT_EQ(countOf(blows->enemy, blow), before + 1);

    // Frozen mid-strike: the blow already swinging still lands, no further one comes.
    seconds(3.0f);
    // About 4.2 s have passed since the hero came back, so the strike begun at 4 s is swinging and
    // due to land at 5 s. The ball arrives about a quarter of a second into its flight, before
    // that.
    const eng::Vec3 at = eng::GameObject::find("guardian0")->transform().position();
    // Flies towards -X, so it starts 2 m on the +X side of the guardian.
    throwFreezingBall(at, {-1, 0, 0});
    EXPECT_EQ(state(202), 2);
    auto* guardian = eng::GameObject::find("guardian0")->getComponent<gh::MnogolikZone0Script>();
    EXPECT_FALSE(guardian->killHeroTriggerGO->activeSelf());
    const int frozenAt = countOf(blows->enemy, blow);
    seconds(6.0f);
    // Unfrozen, the guardian would land blows at about 5 and 9 s, both inside this wait; allowing
    // one keeps the pending blow and rules out the next.
    EXPECT_LE(countOf(blows->enemy, blow), frozenAt + 1);
}

TEST_F(Creatures, AtronahSparesTheMantleAndDiesToThePickaxe) {
    constexpr auto blow = gh::decEnergyType::damageAtronah;
    auto* lm = gh::LocationManager::Instance.get();
    // Set before the hero is moved, so he is never in the kill volume without protection. This
    // creature is tested with the control type, not with the mantle state used for the dementor.
    lm->setGameControlType(gh::LocationManager::GameControlType::mantiya);
    tp(-9.0f, -2.9f);  // in its kill volume, mantle on
    seconds(3.0f);
    EXPECT_EQ(countOf(blows->enemy, blow), 0);
    lm->setGameControlType(gh::LocationManager::GameControlType::basic);
    seconds(0.9f);  // the mantle off inside: a blow at once, landing 0.8 s later
    EXPECT_EQ(countOf(blows->enemy, blow), 1);

    auto* touch = eng::GameObject::find("atronah1/atronahBody")->getComponent<gh::TouchListener>();
    touch->UseHandPressed();  // nothing in hand: nothing happens
    seconds(0.7f);
    EXPECT_EQ(state(221), 1);
    auto* inv = gh::InventoryManager::Instance.get();
    // The item goes into the inventory and then into the hand. The same touch that did nothing
    // above now takes state 221 from 1 to 2 and uses the item up.
    inv->addItemToInventory(36, 0);
    inv->InHandItemInd(36);
    touch->UseHandPressed();
    seconds(0.7f);
    EXPECT_EQ(state(221), 2);
    EXPECT_FALSE(inv->isItemInInventory(36));
    const int dead = countOf(blows->enemy, blow);
    seconds(4.0f);
    // One more is allowed for a strike that was already swinging when the atronah died.
    EXPECT_LE(countOf(blows->enemy, blow), dead + 1) << "a dead atronah strikes";
}

TEST_F(Creatures, RatSparesTheMouseFormAndStrikesWhenTheHeroTurnsBack) {
    constexpr auto blow = gh::decEnergyType::damageMouse;
    auto* lm = gh::LocationManager::Instance.get();
    // The form is changed first, so the hero does not arrive in the kill volume as himself.
    lm->setGameControlType(gh::LocationManager::GameControlType::mouse);
    tp(-3.5f, -13.0f);  // in its kill volume
    seconds(3.5f);
    EXPECT_EQ(countOf(blows->enemy, blow), 0);
    lm->setGameControlType(gh::LocationManager::GameControlType::basic);
    seconds(0.6f);
    // Turning back counts as coming into reach, although the hero has not moved.
    EXPECT_EQ(countOf(blows->enemy, blow), 1);
    seconds(3.0f);  // and again 3 s later while the hero stays
    // 3.6 s after turning back, the strike begun at 3 s has had 0.6 s to land, the same time the
    // first one was given.
    EXPECT_EQ(countOf(blows->enemy, blow), 2);
}

TEST_F(Creatures, InvisibleOneShowsOnlyThroughTheMaskAndItsLivingBodyDoesNotBreak) {
    auto* n = eng::GameObject::find("invisible1")->getComponent<gh::NevidimkaZone1Script>();
    EXPECT_FALSE(n->nevidimkaMesh->activeSelf());
    gh::EventManager::TriggerEvent(gh::MyEventsNames::MASKA_ODEL, true);
    // Checked without running a frame: the mesh is switched while the event is being sent.
    EXPECT_TRUE(n->nevidimkaMesh->activeSelf());
    gh::EventManager::TriggerEvent(gh::MyEventsNames::MASKA_SNYAL, true);
    EXPECT_FALSE(n->nevidimkaMesh->activeSelf());
    n->pressedMe();  // still alive: there is no ice to break
    // State 216 stays at 1, so the press was ignored.
    EXPECT_EQ(state(216), 1);
    tp(3.5f, -13.5f);  // in its kill volume: nothing protects
    seconds(0.6f);
    EXPECT_EQ(countOf(blows->enemy, gh::decEnergyType::damageNevidimka), 1);
}

TEST_F(Creatures, GhostIsADementorUnderTheMask) {
    auto* g = eng::GameObject::find("ghost1")->getComponent<gh::PrizrakNScript>();
    auto* lm = gh::LocationManager::Instance.get();
    EXPECT_TRUE(g->prizrakNGo->activeSelf());
    EXPECT_FALSE(g->dementorSkinGo->activeSelf());
    lm->setGameControlType(gh::LocationManager::GameControlType::maska);
    // The mask is given here as a control type and no event is sent, so the ghost gets two frames
    // to notice. Its two bodies must swap, with one of them showing at a time.
    frames(2);
    EXPECT_FALSE(g->prizrakNGo->activeSelf());
    EXPECT_TRUE(g->dementorSkinGo->activeSelf());
    lm->setGameControlType(gh::LocationManager::GameControlType::basic);
    frames(2);
    EXPECT_TRUE(g->prizrakNGo->activeSelf());
    EXPECT_FALSE(g->dementorSkinGo->activeSelf());
}

TEST_F(Creatures, FacelessFiguresTakeCrystalsAndGiveThemBack) {
    constexpr int red = 16, blue = 17, key = 1;
    // States 34 to 37 belong to faceless1 to faceless4 in that order, so figure n has state 33 +
    // n.
    for (int st = 34; st <= 37; ++st) setState(st, 2);  // freed
    auto* inv = gh::InventoryManager::Instance.get();
    // Puts the item in hand and presses the figure's touch object, for example
    // "faceless2/faceless2Touch". The hand is set at each press, so a crystal from an earlier
    // press is not offered again; 0 is passed when nothing is offered.
    auto press = [&](const std::string& figure, int inHand) {
        inv->InHandItemInd(inHand);
        eng::GameObject::find(figure + "/" + figure + "Touch")
            ->getComponent<gh::TouchListener>()
            ->UseHandPressed();
    };
    auto intPar = [](const std::string& figure) {
        return eng::GameObject::find(figure)->getComponent<eng::Animator>()->getInteger("intPar");
    };
    inv->addItemToInventory(red, 0);
    inv->addItemToInventory(blue, 0);
    inv->addItemToInventory(key, 0);
    frames(2);

    press("faceless2", key);  // not a crystal: nothing
    EXPECT_EQ(state(35), 2);
    press("faceless2", blue);  // its own
    EXPECT_EQ(state(35), 4);
    EXPECT_EQ(intPar("faceless2"), 4);
    EXPECT_FALSE(inv->isItemInInventory(blue));
    press("faceless1", red);  // not its own: it takes it all the same
    // The state tells which crystal is held, 3 for red and 4 for blue, not whether it is the
    // figure's own: red gives 3 here and in faceless3 below. The difference shows in the animator,
    // with 7 here and 10 there.
    EXPECT_EQ(state(34), 3);
    EXPECT_EQ(intPar("faceless1"), 7);
    seconds(1.2f);  // the take has ended: held, but not yet to be touched again
    EXPECT_EQ(intPar("faceless1"), 8);
    // Too early, only 1.2 s after the crystal was taken: the press is ignored and the state stays
    // at 3.
    press("faceless1", 0);
    seconds(1.0f);
    EXPECT_EQ(state(34), 3);
    press("faceless1", 0);  // a second after: it gives the red crystal back
    seconds(1.8f);
    // Back to 2, the freed state, so the figure is empty again and the crystal has returned to the
    // inventory.
    EXPECT_EQ(state(34), 2);
    EXPECT_TRUE(inv->isItemInInventory(red));
    seconds(1.5f);
    press("faceless3", red);  // and it can go to the next figure, whose own it is
    EXPECT_EQ(state(36), 3);
    EXPECT_EQ(intPar("faceless3"), 10);
}

TEST_F(Creatures, ConsoleListsCreaturesAndPaths) {
    // The lines give name, kind, state and position with two decimals, and both their text and
    // their order are compared. No creature has been disturbed yet, so these are the starting
    // states, with the faceless figures still bound.
    auto io = eng::Console::instance().runNow("creatures");
    EXPECT_EQ(io.lines,
              (std::vector<std::string>{"creature hunter1 hunter stand 0.00 0.00 9.50",
                                        "creature dementor1 dementor idle 7.50 0.00 -4.00",
                                        "creature guardian0 guardian guarding -4.00 0.00 -7.00",
                                        "creature atronah1 atronah guarding -9.00 0.00 -1.50",
                                        "creature rat1 rat guarding -3.50 0.00 -15.00",
                                        "creature invisible1 invisible guarding 3.50 0.00 -15.00",
                                        "creature ghost1 ghost ghost 9.80 0.00 -7.00",
                                        "creature faceless1 faceless bound -3.00 0.00 -8.70",
                                        "creature faceless2 faceless bound -1.00 0.00 -8.70",
                                        "creature faceless3 faceless bound 1.00 0.00 -8.70",
                                        "creature faceless4 faceless bound 3.00 0.00 -8.70",
                                        "creature spider1 spider pose0 4.60 0.00 10.80"}));
    io = eng::Console::instance().runNow("navpath 0 0 9");
    // Has to stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(io.lines.size(), 1u);
    EXPECT_TRUE(io.lines[0].starts_with("navpath 2")) << io.lines[0];
    // A target that cannot be reached is an ordinary answer among the lines, while arguments that
    // are not numbers, as in the last call, are reported in errorText.
    io = eng::Console::instance().runNow("navpath 50 0 50");
    EXPECT_EQ(io.lines, std::vector<std::string>{"no path"});
    io = eng::Console::instance().runNow("navpath a b c");
    EXPECT_FALSE(io.errorText.empty());
}

}  // namespace
