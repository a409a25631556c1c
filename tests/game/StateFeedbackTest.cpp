/*
 * Checks how the game answers a press or a walk through a trigger zone: with monologues, sounds,
 * swapped objects and saved states. Scenes are built mostly from JSON, and a few frames are run
 * before anything is pressed so that the components can start. A press goes through TouchListener,
 * which runs the matching action and raises an event under the target's name. The tests then read
 * the result from the recording UI, the sound manager and the game states.
 */
#include "GameFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/TouchListener.h"
#include "game/props/ChangeGameStates.h"
#include "game/props/ChekIsCompleteScript.h"
#include "game/props/MonologOnTouchScriptNew.h"
#include "game/props/MonologOnTriggerScriptNew.h"
#include "game/sound/SoundManager.h"

using gh::TouchListener;

namespace {

class Feedback : public gt::GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        makeManagers();
        startSpace(0);
    }
    // Aims before pressing, as a player would, and throws away the offered button and the prices.
    // The lookup is not checked, so the name must belong to an object that has a TouchListener.
    TouchListener* press(const std::string& name) {
        auto* t = eng::GameObject::find(name)->getComponent<TouchListener>();
        t->updateTouchObjState([](auto) {}, [](float) {}, [](float) {});
        t->UseHandPressed();
        return t;
    }
};

}  // namespace

TEST_F(Feedback, ALockedDoorTellsWhichKeyIsWrong) {
    build(R"([{"name": "door27", "components": [
        {"type": "TouchListener", "actionID": 82},
        {"type": "ActionOnTouchChangeStateUseItem", "currtState": 1, "targetState": 2, "itemForRemoveID": 4},
        {"type": "MonologNetotKeyNew", "actionID": 82, "statesAr": [1], "totKeyId": 4}]}])");
    frames(1);
    // Hand 0 means nothing is held. An empty hand and item 20 give monologue 34, items 2 and 35
    // give 75, and the matching key 4 gives none because the action opens the door.
    struct Case {
        int inHand;
        std::vector<int> monologs;
    } cases[] = {{0, {34}}, {20, {34}}, {2, {75}}, {35, {75}}, {4, {}}};
    auto& inv = *gh::InventoryManager::Instance;
    for (const auto& c : cases) {
        SCOPED_TRACE("hand " + std::to_string(c.inHand));
        // The door object is shared by all cases, so its state and the inventory are put back
        // before each press.
        setState(82, 1);
        inv.deleteProgress(0);
        startSpace(0);  // an empty inventory
        ui->monologs.clear();
        if (c.inHand) {
            // The item is the only one in the emptied inventory, so it sits in cell 0, and
            // itemPrecced takes the cell index rather than the item ID.
            inv.addItemToInventory(c.inHand, 0);
            inv.itemPrecced(0);
        }
        press("door27");
        EXPECT_EQ(ui->monologs, c.monologs);
        EXPECT_EQ(state(82), c.inHand == 4 ? 2 : 1) << "the right key opens through the action";
    }
}

TEST_F(Feedback, APressIsJudgedByTheStateBeforeTheActionChangesIt) {
    build(R"([{"name": "chest", "components": [
        {"type": "TouchListener", "actionID": 3},
        {"type": "ActionOnTouchChangeState", "currtState": 1, "targetState": 2},
        {"type": "MonologOnTouchScriptNew", "actionID": 3, "statesAr": [1], "monologInd": 40},
        {"type": "SoundOnConcreteStateNew", "actionID": 3, "statesAr": [2, 3], "sound": 44}]}])");
    frames(1);
    // The action moves state 3 from 1 to 2 during this press, yet the feedback still goes by 1:
    // monologue 40 is told, and the sound for states 2 and 3 stays silent.
    press("chest");
    EXPECT_EQ(state(3), 2);
    EXPECT_EQ(ui->monologs, (std::vector<int>{40}));
    EXPECT_TRUE(gh::SoundManager::Instance()->liveSounds().empty());
    // Now the press starts in state 2, which the action and the monologue do not accept, so only
    // the sound plays.
    press("chest");
    EXPECT_EQ(ui->monologs, (std::vector<int>{40})) << "told once";
    ASSERT_EQ(gh::SoundManager::Instance()->liveSounds().size(), 1u);
    EXPECT_EQ(gh::SoundManager::Instance()->liveSounds()[0]->Name, "S44");
}

TEST_F(Feedback, ARenamedTargetIsHeardUnderItsOldNameUntilReEnabled) {
    auto objs = build(R"([{"name": "picture", "components": [
        {"type": "TouchListener", "actionID": 3},
        {"type": "MonologOnTouchScriptNew", "actionID": 3, "statesAr": [1], "monologInd": 7}]}])");
    frames(1);
    auto* t = objs[0]->getComponent<TouchListener>();
    t->changeobjNameToListeningPress("picture2");
    // The press is announced as "picture2", while the monologue still listens for the name it
    // subscribed to when it was enabled.
    t->UseHandPressed();
    EXPECT_TRUE(ui->monologs.empty());
    gh::EventManager::TriggerEvent("picture", true);
    EXPECT_EQ(ui->monologs, (std::vector<int>{7}));
    auto* m = objs[0]->getComponent<gh::MonologOnTouchScriptNew>();
    // Switching the component off and on makes it subscribe again, this time under the current
    // name. With no action on the target the state stays 1, so monologue 7 can be told a second
    // time.
    m->setEnabled(false);
    m->setEnabled(true);
    t->UseHandPressed();
    EXPECT_EQ(ui->monologs, (std::vector<int>{7, 7}));
}

TEST_F(Feedback, ChangeGameStatesAndTheSolvedIndicator) {
    auto objs = build(R"([{"id": "c", "name": "closed"}, {"id": "o", "name": "open"},
        {"name": "panel", "components": [
          {"type": "ChekIsCompleteScript", "clozeGO": "#c", "openGO": "#o"},
          {"type": "ChangeGameStates", "actionID": 9, "targetState": 4}]}])");
    frames(1);
    EXPECT_TRUE(objs[0]->activeSelf());
    EXPECT_FALSE(objs[1]->activeSelf());
    objs[2]->getComponent<gh::ChekIsCompleteScript>()->setOpen();
    EXPECT_FALSE(objs[0]->activeSelf());
    EXPECT_TRUE(objs[1]->activeSelf());
    gt::EventLog log;
    // The change is announced under the action ID written as text, so the log has to listen for
    // "9" before the state is set.
    log.listen("9");
    objs[2]->getComponent<gh::ChangeGameStates>()->setNewState();
    EXPECT_EQ(state(9), 4);
    EXPECT_EQ(prefs().getInt("maskaRicarK2space0scene2"), 4);
    EXPECT_EQ(log.heard, (std::vector<std::string>{"9 true"}));
}

TEST_F(Feedback, WalkingTwiceThroughAMonologueZoneTellsItOnce) {
    world.requireSystem<eng::PhysicsSystem>();
    auto* zone = world.createGameObject("zone");
    zone->addComponent<eng::BoxCollider>()->setIsTrigger(true);
    auto* m = zone->addComponent<gh::MonologOnTriggerScriptNew>();
    m->actionID = 135;
    m->statesAr = {1};
    m->monologInd = 7;
    // The first telling also moves the state from 1 to 2. Since statesAr holds only 1, later
    // entries find nothing to tell.
    m->needChangeState = true;
    auto* hero = world.createGameObject("heroFpsCapsule");
    hero->tag = "hero";
    hero->transform().setPosition({5, 0, 0});
    auto* body = hero->addComponent<eng::Rigidbody>();
    // Kinematic and without gravity, the body stays where the test puts it, here outside the zone
    // at x = 5.
    body->setIsKinematic(true);
    body->setUseGravity(false);
    hero->addComponent<eng::BoxCollider>();
    auto* other = world.createGameObject("box");
    other->transform().setPosition({-5, 0, 0});
    other->addComponent<eng::Rigidbody>()->setIsKinematic(true);
    other->addComponent<eng::BoxCollider>();
    frames(2);
    other->transform().setPosition({0, 0, 0});  // not the hero
    frames(3);
    EXPECT_TRUE(ui->monologs.empty());
    other->transform().setPosition({-5, 0, 0});
    // In, out, in, out: the frames after each move let physics see every position, so the zone is
    // really entered twice.
    for (float x : {0.0f, 5.0f, 0.0f, 5.0f}) {
        hero->transform().setPosition({x, 0, 0});
        frames(3);
    }
    EXPECT_EQ(ui->monologs, (std::vector<int>{7}));
    EXPECT_EQ(state(135), 2);
}
