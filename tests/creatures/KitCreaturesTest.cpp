// The knights, the skeleton, the bat and the hazards: their scenes load cleanly, and their
// animations carry them through the poses the house drives, ending in the events that move them on.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/MyEventsNames.h"
#include "game/interaction/TouchListener.h"
#include "game/inventory/InventoryManager.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace {

// Base for the kit tests. A derived SetUp opens one scene, and the test then moves time on itself
// through frames() or seconds(), so a pose is read at a known frame rather than after a real
// delay. Checks look at three things: the animator's intPar, world positions, and whether an
// object is shown.
class KitScene : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::registerAllTypes(); }
    // The capture lives through loading and the first two frames, so complaints from start-up code
    // count as well as those from the loader. A failed ASSERT returns only from open(), but since
    // SetUp calls it, gtest then skips the test body.
    void open(const char* scene) {
        test::startHeadlessGame(world, 0);
        eng::log::Capture cap;
        ASSERT_TRUE(eng::SceneManager::instance().loadNow(scene));
        frames(2);
        for (const auto& l : cap.lines())
            EXPECT_FALSE(l.starts_with("error") || l.starts_with("warning")) << l;
    }
    void frames(int n) { test::runFrames(world, n); }
    // Sixty frames make a second. Adding 0.5 before the cast rounds to the nearest frame: 0.55 s
    // gives 33.5, cut to 33. Without it, a product landing just under a whole number would lose a
    // frame.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    // The object must exist and carry an Animator, as both pointers are used unchecked.
    static eng::Animator& animator(const char* name) {
        return *eng::GameObject::find(name)->getComponent<eng::Animator>();
    }
    static int par(const char* name) { return animator(name).getInteger("intPar"); }
    static eng::Vec3 at(const std::string& path) {
        eng::GameObject* go = eng::GameObject::find(path);
        EXPECT_NE(go, nullptr) << path;
        // A missing object has already failed the test above; the zero vector only lets the
        // remaining checks run.
        return go ? go->transform().position() : eng::Vec3{};
    }
    // Whether ROOT/PATH is shown; found also while hidden.
    static bool shown(const std::string& root, const std::string& path) {
        eng::GameObject* r = eng::GameObject::find(root);
        eng::Transform* t = r ? r->transform().find(path) : nullptr;
        // Keeps a misspelt path from passing an EXPECT_FALSE(shown(...)): the false returned for
        // it comes with a failure of its own.
        EXPECT_NE(t, nullptr) << root << "/" << path;
        return t && t->gameObject().activeInHierarchy();
    }
    // Presses `name` with the button the HUD would offer for it, as the player does.
    static void press(const std::string& name) {
        eng::GameObject* go = eng::GameObject::find(name);
        ASSERT_NE(go, nullptr) << name;
        auto* t = go->getComponent<gh::TouchListener>();
        ASSERT_NE(t, nullptr) << name;
        // Starts as none, so a listener that never reports a button is treated like one that
        // reports none, and the press is refused.
        auto offered = gh::TouchListener::TouchTypeToUI::none;
        t->updateTouchObjState([&](auto s) { offered = s; }, [](float) {}, [](float) {});
        ASSERT_NE(offered, gh::TouchListener::TouchTypeToUI::none) << name << " offers no button";
        t->UseHandPressed();
    }

    // gtest builds a new fixture for each test, so no test inherits another's world.
    eng::World world;
};

struct KnightScene : KitScene {
    void SetUp() override { open("KitKnight"); }
};

struct HazardScene : KitScene {
    void SetUp() override { open("KitHazards"); }
    // A moving body with `tag`, put at `p`.
    eng::GameObject* body(const char* tag, const eng::Vec3& p) {
        auto* go = eng::World::current().createGameObject(tag);
        go->tag = tag;
        go->transform().setPosition(p);
        go->addComponent<eng::SphereCollider>()->setRadius(0.3f);
        auto* rb = go->addComponent<eng::Rigidbody>();
        rb->setUseGravity(false);
        rb->setIsKinematic(true);
        frames(3);
        return go;
    }
};

}  // namespace

// Walks intPar through its values: 2 raises, 3 holds high, 4 strikes, 1 is on guard. The test sets
// 2 and 4, but the move to 3 and the return to 1 after the strike come from the animation itself.
TEST_F(KnightScene, TheKnightRaisesItsSwordHoldsItStrikesAndLowersIt) {
    const std::string tip = "knight/body/armR/sword/tip";
    // Taken before any order is given, as the height the sword must come back to later.
    const float guardTip = at(tip).y;
    EXPECT_LT(guardTip, 0.6f) << "on guard the point rests near the floor";

    animator("knight").setInteger("intPar", 2);
    seconds(1.2f);
    EXPECT_EQ(par("knight"), 3) << "the raise ends by holding the sword high";
    EXPECT_GT(at(tip).y, 3.0f);

    animator("knight").setInteger("intPar", 1);
    seconds(1.3f);
    EXPECT_EQ(par("knight"), 1);
    EXPECT_NEAR(at(tip).y, guardTip, 0.15f) << "lowered back on guard";

    animator("knight").setInteger("intPar", 4);
    seconds(0.55f);
    // Caught 33 frames into the blow, while the arm is still out. The length is taken in all three
    // axes, so height counts as well as reach.
    EXPECT_GT(glm::length(at(tip) - at("knight")), 1.4f) << "the blow reaches out before it";
    seconds(1.0f);
    EXPECT_EQ(par("knight"), 1) << "a strike ends on guard";
}

// The press must do three things together: set state 230 to 2, use up the bag, and show the one on
// the knight's body. The bag has to be in the hand before the press.
TEST_F(KnightScene, TheBagGoesOverTheKnightsHelmWithTheBag) {
    constexpr int ricar1State = 230, bag = 30;
    EXPECT_FALSE(shown("knight", "body/bag"));
    gh::InventoryManager::Instance->addItemToInventory(bag, 0);
    gh::InventoryManager::Instance->itemPrecced(0);  // the bag in the hand
    press("knight/touch");
    frames(2);
    EXPECT_EQ(gh::GameStates::Instance->getGameStateValue(ricar1State), 2);
    EXPECT_FALSE(gh::InventoryManager::Instance->isItemInInventory(bag));
    EXPECT_TRUE(shown("knight", "body/bag"));
    EXPECT_EQ(eng::GameObject::find("knightGuard/touch"), nullptr) << "the guard takes nothing";
}

// As with the knight, the animation moves intPar on: 2 ends in 3, and 4 ends in 1.
TEST_F(KnightScene, TheSkeletonPointsBegsAndTakesTheCoinsGladly) {
    const std::string hand = "skeleton/rig/torso/armR/hand";
    const float restHand = at(hand).y;
    animator("skeleton").setInteger("intPar", 2);
    seconds(1.4f);
    EXPECT_EQ(par("skeleton"), 3) << "pointing ends in holding the hand out";
    EXPECT_GT(at(hand).y, restHand + 0.2f);

    animator("skeleton").setInteger("intPar", 4);
    seconds(1.8f);
    EXPECT_EQ(par("skeleton"), 1) << "pleased, it slumps back";
    EXPECT_FALSE(shown("skeleton", "rattle")) << "the house shows the rattle, not the skeleton";
}

TEST_F(KnightScene, AFacelessOneWakesWhenFoundAndIsGoneWhenFreed) {
    constexpr int bezlik1 = 38;
    EXPECT_EQ(par("faceless"), 0) << "hanging in its chains";
    // Only the game state is changed here, never the animator, so this checks that the faceless
    // one follows state 38: value 2 wakes it and value 3 removes it. Two frames let it react.
    gh::GameStates::Instance->setGameStateValue(bezlik1, 2, true, true);
    frames(2);
    EXPECT_EQ(par("faceless"), 1);
    gh::GameStates::Instance->setGameStateValue(bezlik1, 3, true, true);
    frames(2);
    EXPECT_FALSE(eng::GameObject::find("faceless")) << "freed, it has gone to the portal";
}

TEST_F(KnightScene, TheBatCirclesItsPoint) {
    const eng::Vec3 a = at("bat/flight/orbit/bat");
    seconds(0.5f);
    const eng::Vec3 b = at("bat/flight/orbit/bat");
    // With 1.5 m as the radius, half a loop puts the two points 3 m apart. The limit of 2 m leaves
    // room for a loop that isn't exactly half done.
    EXPECT_GT(glm::length(a - b), 2.0f) << "half a loop of 1.5 m";
}

TEST_F(HazardScene, TheFlamethrowerFiresWhenTheHeroStepsOnItsPlateAndRearmsAfterHeFalls) {
    const auto jetShown = [] { return shown("flamethrower", "jet"); };
    EXPECT_FALSE(jetShown());
    eng::GameObject* hero = body("hero", at("flamethrower") + eng::Vec3(0, 1.0f, 0.8f));
    EXPECT_TRUE(jetShown());
    EXPECT_EQ(eng::GameObject::find("flamethrower/jet")->tag, "ognemetFireActive")
        << "the jet burns the hero it catches";
    // Taken off the plate before the death event, so that the jet can go out and his return counts
    // as a new step.
    hero->transform().setPosition({0, 1, -3});
    frames(3);
    gh::EventManager::TriggerEvent(gh::MyEventsNames::HERO_DEAD_IN_FIRE, true);
    seconds(1.8f);
    // The two waits bracket the 2 s: still burning after 1.8 s, out by 2.2 s.
    EXPECT_TRUE(jetShown());
    seconds(0.4f);
    EXPECT_FALSE(jetShown()) << "out 2 s after the hero fell, ready again";
    hero->transform().setPosition(at("flamethrower") + eng::Vec3(0, 1.0f, 0.8f));
    frames(3);
    EXPECT_TRUE(jetShown());
}

TEST_F(HazardScene, AFreezingBallPutsTheFireplaceOutForGood) {
    constexpr int fireKaminZone1 = 225;
    // A body with another tag goes to the same spot first, which shows that the tag decides and
    // not the touch alone.
    body("hand", at("fireplaceFire") + eng::Vec3(0, 0.4f, 0));
    EXPECT_EQ(gh::GameStates::Instance->getGameStateValue(fireKaminZone1), 1) << "only the ball";
    body("magicFroze", at("fireplaceFire") + eng::Vec3(0, 0.4f, 0));
    EXPECT_EQ(gh::GameStates::Instance->getGameStateValue(fireKaminZone1), 2);
}

TEST_F(HazardScene, AHeartsExplosionTakesItselfAwayAfterItsBurst) {
    ASSERT_NE(eng::GameObject::find("explosion"), nullptr);
    // The explosion runs from the moment the scene opens, so open()'s two frames count too: it
    // must still exist after 80 frames and be gone by 104.
    seconds(1.3f);
    EXPECT_NE(eng::GameObject::find("explosion"), nullptr);
    seconds(0.4f);
    EXPECT_EQ(eng::GameObject::find("explosion"), nullptr);
}
