// The house kit: every template loads into its own test scene without a word, and every
// pressable one moves its state and its moving part when pressed as a player presses it.

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameStates.h"
#include "game/interaction/TouchListener.h"
#include "game/inventory/InventoryManager.h"
#include "support/GameWorld.h"
#include "engine/core/Math.h"
#include "engine/prefs/Prefs.h"
#include "support/Recorder.h"

namespace {

class Kit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::registerAllTypes(); }
    void SetUp() override { test::startHeadlessGame(world, 0); }

    // The capture covers the load and the two frames after it, so a complaint from a component's
    // first updates fails the test as well. A failed ASSERT leaves this helper but not the test
    // that called it.
    void load(const std::string& scene) {
        eng::log::Capture cap;
        ASSERT_TRUE(eng::SceneManager::instance().loadNow(scene)) << scene;
        frames(2);
        for (const auto& l : cap.lines())
            EXPECT_FALSE(l.starts_with("error") || l.starts_with("warning")) << scene << ": " << l;
    }
    void frames(int n) { test::runFrames(world, n); }
    int state(int i) const { return gh::GameStates::Instance->getGameStateValue(i); }
    void setState(int i, int v) { gh::GameStates::Instance->setGameStateValue(i, v, true, true); }
    // Presses `name` with the button the HUD would offer for it, as the player does.
    void press(const std::string& name) {
        // offered() gives none when the object or its listener is missing, and the assert then
        // returns from press(). The unchecked chain below therefore runs only when both were
        // found.
        ASSERT_NE(offered(name), gh::TouchListener::TouchTypeToUI::none)
            << name << " offers no button";
        eng::GameObject::find(name)->getComponent<gh::TouchListener>()->UseHandPressed();
    }
    // The button the HUD would offer for `name` now.
    gh::TouchListener::TouchTypeToUI offered(const std::string& name) {
        auto shown = gh::TouchListener::TouchTypeToUI::none;
        eng::GameObject* go = eng::GameObject::find(name);
        EXPECT_NE(go, nullptr) << name;
        auto* t = go ? go->getComponent<gh::TouchListener>() : nullptr;
        EXPECT_NE(t, nullptr) << name;
        // The listener answers through the first callback, during the call; the two float
        // callbacks are of no interest here. If the first is not called, `shown` stays none.
        if (t) t->updateTouchObjState([&](auto s) { shown = s; }, [](float) {}, [](float) {});
        return shown;
    }
    // Where `path` stands and how it is turned, in the world.
    static std::pair<eng::Vec3, eng::Quat> pose(const std::string& path) {
        eng::GameObject* go = eng::GameObject::find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {};
        return {go->transform().position(), go->transform().rotation()};
    }

    eng::World world;
};

}  // namespace

TEST_F(Kit, EveryTemplateHasATestSceneThatLoadsCleanly) {
    const std::filesystem::path kit = std::filesystem::path(GH_CONTENT_DIR) / "resources/House/Kit";
    int templates = 0;
    for (const auto& e : std::filesystem::directory_iterator(kit)) {
        if (e.path().extension() != ".json") continue;
        ++templates;
        const std::string name = e.path().stem().string();
        // Both levers share one scene.
        const std::string scene = name == "LeverScripted" ? "KitLever" : "Kit" + name;
        SCOPED_TRACE(scene);
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(GH_CONTENT_DIR) / "scenes" /
                                            (scene + ".json")));
        load(scene);
    }
    // A floor on the count, because an empty folder would skip the loop and pass without checking
    // anything.
    EXPECT_GE(templates, 21);
}

TEST_F(Kit, PressingEachPressableThingMovesItsStateAndItsMovingPart) {
    struct Case {
        const char* scene;
        const char* target;  // what the player presses
        int stateInd, before, after;
        // Null where no part is expected to move; then the state alone is checked.
        const char* moving;  // the part that must move or turn
    } cases[] = {
        {"KitDoorHinged", "leaf", 0, 1, 2, "kitDoor/hinge"},
        {"KitDoorSliding", "leaf", 0, 1, 2, "kitDoor/leaf"},
        {"KitDrawer", "drawer", 30, 1, 2, "kitDrawer/drawer"},
        {"KitChest", "lid", 199, 1, 2, "kitChest/lid"},
        {"KitWardrobe", "doorR", 4, 1, 2, "kitWardrobe/hingeR"},
        {"KitRock", "shell", 50, 1, 2, "kitRock/halfL"},
        {"KitLever", "handle", 23, 1, 2, "kitLever/pivot"},
        {"KitLever", "handleScripted", 24, 1, 2, "kitLeverScripted/pivot"},
        {"KitObelisk", "stone", 41, 1, 2, "kitObelisk/stone"},
        {"KitObeliskPlaced", "stonePress", 41, 1, 2, "kitObelisk/stone"},
        {"KitRockPlaced", "shellPress", 50, 1, 2, "kitRock/halfL"},
        {"KitChestPlaced", "lidPress", 199, 1, 2, "kitChest/lid"},
        {"KitDrawerPlaced", "drawerPress", 30, 1, 2, "kitDrawer/drawer"},
        {"KitCageDoor", "bars", 131, 1, 2, "kitCageDoor/hinge"},
        {"KitWeb", "net", 132, 1, 2, nullptr},
        {"KitClock", "hourNeedle", 167, 1, 10, "kitClock/hourHand"},
        {"KitAltar", "top", 238, 1, 2, nullptr},
        {"KitCrystalSlot", "socket", 198, 1, 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.target);
        // Set before the load, so that the scene comes up in its `before` state. The rock, chest,
        // drawer and obelisk appear twice with one index as well; without this the second of each
        // would start at 2, as the first left it.
        if (gh::GameStates::Instance) setState(c.stateInd, c.before);  // the doors share a state
        load(c.scene);
        // Taken after load() has run its two frames and before the press, so settling in does not
        // count as movement.
        const auto start = c.moving ? pose(c.moving) : std::pair<eng::Vec3, eng::Quat>{};
        press(c.target);
        EXPECT_EQ(state(c.stateInd), c.after);
        frames(120);  // every part has arrived after two seconds
        if (c.moving) {
            const auto end = pose(c.moving);
            // Either one is enough: a hinge turns without changing place, and a drawer slides
            // without turning. The limits, 0.05 units and 20 degrees, keep small drift from
            // passing as movement.
            const bool moved = glm::distance(start.first, end.first) > 0.05f ||
                               eng::math::angle(start.second, end.second) > 20;
            EXPECT_TRUE(moved) << c.moving << " stayed where it was";
        }
    }
}

TEST_F(Kit, WhatAStateShowsComesAndGoesWithIt) {
    // The rock's crystal, then the crystal slot's colours, then the girl and the fire.
    load("KitRock");
    press("shell");
    EXPECT_EQ(state(286), 2) << "the house's script starts the tutorial's guide";
    // Gives the halves time to part before the crystal is looked for.
    frames(60);
    ASSERT_NE(eng::GameObject::find("crystal"), nullptr) << "the split rock shows its crystal";
    press("crystal");
    EXPECT_EQ(state(50), 3);
    EXPECT_TRUE(gh::InventoryManager::Instance->isItemInInventory(17));
    frames(2);
    EXPECT_EQ(eng::GameObject::find("crystal"), nullptr) << "taken";

    load("KitCrystalSlot");
    for (auto [value, shown] : {std::pair{2, "red"}, {3, "blue"}, {4, "green"}, {5, "yellow"}}) {
        setState(198, value);
        frames(1);
        // All four are checked for each value, so a colour left over from the value before fails
        // as much as a missing one.
        for (const char* c : {"red", "blue", "green", "yellow"})
            EXPECT_EQ(eng::GameObject::find(std::string("kitCrystalSlot/socket/") + c) != nullptr,
                      std::string(c) == shown)
                << value << " " << c;
    }

    load("KitGirlFigure");
    EXPECT_EQ(eng::GameObject::find("figure"), nullptr) << "not there before her dialogue is";
    setState(255, 2);
    frames(1);
    ASSERT_NE(eng::GameObject::find("figure"), nullptr);
    press("figurePress");
    EXPECT_EQ(state(255), 3);
    // One frame tells the two apart: the thing to press is gone already, while the figure is still
    // there and needs the longer run below to disappear.
    frames(1);
    EXPECT_EQ(eng::GameObject::find("figurePress"), nullptr) << "nothing left to press";
    EXPECT_NE(eng::GameObject::find("figure"), nullptr) << "she fades rather than vanishing";
    frames(120);
    EXPECT_EQ(eng::GameObject::find("figure"), nullptr) << "gone once told";
    load("KitGirlFigurePlaced");
    setState(255, 2);
    frames(1);
    press("figurePress");
    EXPECT_EQ(state(255), 3) << "the placed girl hears the press on her own child";

    load("KitPickUp");
    press("item");
    EXPECT_EQ(state(2), 2);
    EXPECT_TRUE(gh::InventoryManager::Instance->isItemInInventory(1));
    frames(1);
    EXPECT_EQ(eng::GameObject::find("item"), nullptr);

    load("KitFire");
    ASSERT_NE(eng::GameObject::find("kitFire/flames"), nullptr);
    setState(225, 2);
    frames(1);
    EXPECT_EQ(eng::GameObject::find("kitFire/flames"), nullptr) << "put out";
}

TEST_F(Kit, ASavedOpenDoorIsOpenAtOnceOnLoad) {
    // Written before the load, because the door has to read it while coming up.
    eng::Prefs::instance().setInt("doorStete1space0scene2", 2);
    load("KitDoorHinged");
    const auto [_, rot] = pose("kitDoor/hinge");
    // load() runs just two frames, while the press test allows 120 for a door to swing. Being
    // within one degree of -100 by now means it started open. The angle between the two rotations
    // is compared, so it does not matter how the hinge's own angles are written.
    EXPECT_NEAR(eng::math::angle(rot, eng::math::euler({0, -100, 0})), 0, 1);
}

TEST_F(Kit, ALockedDoorOpensOnlyWithItsKeyAndUsesItUp) {
    load("KitDoorLocked");
    setState(0, 3);
    // press() fails when no button is offered, so a locked door has to offer one even with an
    // empty hand; the refusal shows in the state staying at 3.
    press("lockedLeaf");
    EXPECT_EQ(state(0), 3) << "no key in the hand";
    auto& inv = *gh::InventoryManager::Instance;
    inv.addItemToInventory(2, 0);  // another key
    // The argument is a cell, not an item: key 2 lies in cell 0, and key 1, added later, in cell
    // 1.
    inv.itemPrecced(0);
    press("lockedLeaf");
    EXPECT_EQ(state(0), 3) << "the wrong key";
    inv.itemPrecced(0);
    inv.addItemToInventory(1, 0);
    inv.itemPrecced(1);
    press("lockedLeaf");
    EXPECT_EQ(state(0), 2);
    EXPECT_FALSE(inv.isItemInInventory(1)) << "the key stays in the lock";
    // Opening uses up the key that fits and leaves the other one alone.
    EXPECT_TRUE(inv.isItemInInventory(2));
}

TEST_F(Kit, TheSpeakerTakesItsBatteryThenPlays) {
    load("KitSpeaker");
    EXPECT_EQ(eng::GameObject::find("kitSpeaker/box/glow"), nullptr);
    press("box");  // no battery in the hand
    EXPECT_EQ(state(129), 1);
    gh::InventoryManager::Instance->addItemToInventory(28, 0);
    frames(2);
    // With an argument this sets the item in the hand directly, without a press on its cell.
    gh::InventoryManager::Instance->InHandItemInd(28);
    press("box");
    EXPECT_EQ(state(129), 2);
    EXPECT_FALSE(gh::InventoryManager::Instance->isItemInInventory(28)) << "the battery is used up";
    // Two presses for two steps: the first took the battery and went from 1 to 2, this one starts
    // the speaker and goes from 2 to 3 with no battery in the inventory.
    press("box");
    EXPECT_EQ(state(129), 3);
    frames(1);
    EXPECT_NE(eng::GameObject::find("kitSpeaker/box/glow"), nullptr) << "its dial glows";
}

TEST_F(Kit, AGuardedKeyIsTakenOnlyOnceItsGuardIsBeaten) {
    load("KitPickUpGuarded");
    // Asked through offered(), since press() would count the missing button as a failure.
    EXPECT_EQ(offered("item"), gh::TouchListener::TouchTypeToUI::none)
        << "nothing to take while guarded (the house binds the guard's punishment to it)";
    EXPECT_EQ(state(224), 1);
    EXPECT_FALSE(gh::InventoryManager::Instance->isItemInInventory(2));
    // One index serves guard and key: 1 is guarded, 2 is beaten and 3 is taken, so the key can be
    // had at 2.
    setState(224, 2);
    press("item");
    EXPECT_EQ(state(224), 3);
    EXPECT_TRUE(gh::InventoryManager::Instance->isItemInInventory(2));
}
