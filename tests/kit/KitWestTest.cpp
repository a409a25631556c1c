// The templates made for the west of the house: each pressed as a player presses it moves its
// state, gives what it holds, and moves its moving part; the ones whose press is the house's
// script do what the script says.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/MyEventsNames.h"
#include "game/interaction/TouchListener.h"
#include "game/inventory/InventoryManager.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace {

class KitWest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::registerAllTypes(); }
    void SetUp() override { test::startHeadlessGame(world, 0); }
    void load(const std::string& scene) {
        ASSERT_TRUE(eng::SceneManager::instance().loadNow(scene)) << scene;
        test::runFrames(world, 2);
    }
    int state(int i) const { return gh::GameStates::Instance->getGameStateValue(i); }
    void setState(int i, int v) { gh::GameStates::Instance->setGameStateValue(i, v, true, true); }
    // Presses `name` with the button the HUD offers for it; false when it offers none.
    bool press(const std::string& name) {
        eng::GameObject* go = eng::GameObject::find(name);
        auto* t = go ? go->getComponent<gh::TouchListener>() : nullptr;
        if (!t) return false;
        auto shown = gh::TouchListener::TouchTypeToUI::none;
        t->updateTouchObjState([&](auto s) { shown = s; }, [](float) {}, [](float) {});
        if (shown == gh::TouchListener::TouchTypeToUI::none) return false;
        t->UseHandPressed();
        return true;
    }
    static std::pair<eng::Vec3, eng::Quat> pose(const std::string& path) {
        eng::GameObject* go = eng::GameObject::find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {};
        return {go->transform().position(), go->transform().rotation()};
    }
    bool has(int item) const { return gh::InventoryManager::Instance->isItemInInventory(item); }
    eng::World world;
};

}  // namespace

TEST_F(KitWest, EachPressMovesItsStateItsPartAndGivesWhatItHolds) {
    struct Case {
        const char* scene;
        const char* target;
        int stateInd, before, after;
        const char* moving;  // the part that must move or turn, if any
        int item;            // the item it gives, if any
    } cases[] = {
        {"KitRockCrystal", "touch", 50, 1, 2, "kitRockCrystal/halfL", 17},
        {"KitToilet", "seat", 1, 1, 2, "kitToilet/lidHinge", 0},
        {"KitChestNamed", "lid", 199, 1, 2, "kitChestNamed/lidPivot", 0},
        {"KitCoinsPickUp", "item", 96, 1, 2, nullptr, 26},
        {"KitBoxPickUp", "item", 3, 1, 2, nullptr, 20},
        {"KitDrawerPage", "drawer", 30, 1, 2, "kitDrawerPage/drawer", 0},
        {"KitMaskPickUp", "item", 204, 1, 2, nullptr, 0},
        {"KitPickaxePickUp", "item", 288, 1, 2, nullptr, 36},
        {"KitFakeWardrobe", "front", 208, 1, 2, "kitFakeWardrobe/hingeL", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        if (gh::GameStates::Instance) setState(c.stateInd, c.before);
        load(c.scene);
        const auto start = c.moving ? pose(c.moving) : std::pair<eng::Vec3, eng::Quat>{};
        ASSERT_TRUE(press(c.target)) << c.target << " offers no button";
        EXPECT_EQ(state(c.stateInd), c.after);
        if (c.item) {
            EXPECT_TRUE(has(c.item)) << "item " << c.item;
        }
        test::runFrames(world, 120);
        if (c.moving) {
            const auto end = pose(c.moving);
            EXPECT_TRUE(glm::distance(start.first, end.first) > 0.05f ||
                        eng::math::angle(start.second, end.second) > 20)
                << c.moving << " stayed where it was";
        }
        // What was taken, lifted or sprung once offers no button for nothing.
        if (c.item || c.stateInd == 1 || c.stateInd == 208) {
            EXPECT_FALSE(press(c.target)) << "a button that does nothing";
        }
    }
}

TEST_F(KitWest, TheMagicSlotOffersItsBallOnlyWhileItIsAwake) {
    load("KitMagicSlot");
    EXPECT_FALSE(press("awake")) << "asleep: nothing to take";
    EXPECT_NE(eng::GameObject::find("kitMagicSlot/cradle/asleep"), nullptr);
    setState(200, 2);
    test::runFrames(world, 2);
    EXPECT_EQ(eng::GameObject::find("kitMagicSlot/cradle/asleep"), nullptr);
    ASSERT_TRUE(press("awake")) << "the ball glows and can be taken";
    EXPECT_EQ(state(200), 3);
    test::runFrames(world, 2);
    EXPECT_EQ(eng::GameObject::find("kitMagicSlot/cradle/awake"), nullptr) << "taken";
}

// The knight of K23 guards the magnet: it is the hero's only once the skeleton has the coins.
TEST_F(KitWest, TheGuardedMagnetIsTakenOnlyOnceTheCoinsAreGiven) {
    load("KitMagnetPickUp");
    ASSERT_TRUE(press("item"));
    EXPECT_EQ(state(97), 1) << "the knight strikes instead";
    EXPECT_FALSE(has(27));
    setState(96, 3);
    ASSERT_TRUE(press("item"));
    EXPECT_EQ(state(97), 2);
    EXPECT_EQ(state(267), 3) << "the girl's magnet dialogue is no longer needed";
    test::runFrames(world, 30);
    EXPECT_TRUE(has(27));
    EXPECT_FALSE(press("item")) << "taken";
}

// The great portal's volume is there only once the finale is over: the game cannot end early.
TEST_F(KitWest, TheFinalPortalOpensOnlyAfterTheFinale) {
    load("KitFinalPortalTrigger");
    auto open = [] {
        eng::GameObject* go = eng::GameObject::find("kitFinalPortalTrigger/volume");
        return go != nullptr && go->activeInHierarchy();
    };
    for (int v = 1; v <= 5; ++v) {
        setState(134, v);
        test::runFrames(world, 3);
        EXPECT_EQ(open(), v == 5) << v;
    }
}

TEST_F(KitWest, TheMaskCluesShowOnlyThroughTheMask) {
    for (const char* clue : {"MaskSymbols", "MaskLevers"}) {
        SCOPED_TRACE(clue);
        load(std::string("Kit") + clue);
        const std::string marks = std::string("kit") + clue + "/marks";
        EXPECT_EQ(eng::GameObject::find(marks), nullptr) << "bare eyes see a stain";
        EXPECT_NE(eng::GameObject::find(std::string("kit") + clue + "/stain"), nullptr);
        gh::EventManager::TriggerEvent(gh::MyEventsNames::MASKA_ODEL, true);
        test::runFrames(world, 1);
        EXPECT_NE(eng::GameObject::find(marks), nullptr) << "the mask shows the marks";
        gh::EventManager::TriggerEvent(gh::MyEventsNames::MASKA_SNYAL, true);
        test::runFrames(world, 1);
        EXPECT_EQ(eng::GameObject::find(marks), nullptr) << "taken off, they are gone";
    }
}
