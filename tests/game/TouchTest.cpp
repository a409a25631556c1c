/*
 * Exercises touch targets from aiming to outcome: which button a target offers, what a press does
 * to states, items, energy and panels, and who hears of it. The fixture places a recording
 * location script in the world, and target() builds an object whose actions share state 0 with its
 * TouchListener. A test usually aims first to learn the button and price, then calls one of the
 * press methods, which runs the action fitting the current state and announces the target's name.
 * Results are read from the game states, the inventory and the fake UI, hints, energy and
 * analytics. The last test takes the same path through console commands.
 */
#include "GameFixture.h"
#include "engine/app/Console.h"
#include "engine/core/Log.h"
#include "game/GameCommands.h"
#include "game/interaction/ActionOnTouchChangeStateUseItem.h"
#include "game/interaction/ActionOnTouchOpenLockEnergy.h"
#include "game/interaction/ActionOnTouchShowCanvasPanel.h"
#include "game/interaction/LocationManager.h"
#include "game/interaction/TouchListener.h"
#include "game/locations/LocationScriptBasic.h"
#include "game/sound/SoundManager.h"

using gh::TouchListener;
using UI = TouchListener::TouchTypeToUI;

namespace {

// Keeps the announced names in order, so a test can tell both who was pressed and how many times.
struct RecordingScript : gh::LocationScriptBasic {
    std::vector<std::string> pressed;
    void objectPressed(const std::string& n) override { pressed.push_back(n); }
};

class Touch : public gt::GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        makeManagers();
        startSpace(0);
        auto* lmGo = world.createGameObject("LocationManager");
        script = lmGo->addComponent<RecordingScript>();
        auto* lm = lmGo->addComponent<gh::LocationManager>();
        // Presses reach the location script through this pointer, so the recorder has to be set
        // here for script->pressed to fill.
        lm->currLocationScript = script;
    }
    // A touch target named `name` on state 0 with the given components after its TouchListener.
    TouchListener* target(const std::string& name, const std::string& components) {
        // The components are a JSON fragment without outer brackets. The comma is added only when
        // there is something after the TouchListener, which keeps the array valid for an empty
        // string.
        auto objs = build(R"([{"name": ")" + name +
                          R"(", "components": [{"type": "TouchListener", "actionID": 0})" +
                          (components.empty() ? "" : ", " + components) + "]}]");
        frames(1);  // the actions join their target on their first frame
        return objs.at(0)->getComponent<TouchListener>();
    }
    // Returns the button reported by the aim, or none if the callback is not called. Prices go
    // into the fixture's fields and keep their former value when an aim reports no price.
    UI aim(TouchListener* t) {
        UI shown = UI::none;
        t->updateTouchObjState([&](UI u) { shown = u; }, [&](float p) { healPrice = p; },
                               [&](float p) { breakPrice = p; });
        return shown;
    }
    std::size_t liveSounds(const std::string& name) {
        std::size_t n = 0;
        for (const auto& s : gh::SoundManager::Instance()->liveSounds()) n += s->Name == name;
        return n;
    }
    RecordingScript* script = nullptr;
    // Starts at -1, which no test expects as a price, so a price that was not reported cannot pass
    // for a real one.
    float healPrice = -1, breakPrice = -1;
};

// Two actions that form a loop, 1 to 2 and back to 1. Only the first asks for the door button and
// names a hint to complete, so the second shows the defaults for both.
const char* kDoor = R"({"type": "ActionOnTouchChangeState", "currtState": 1, "targetState": 2,
                        "touchListenTypeUseHand": "door", "actionComplete": 12},
                       {"type": "ActionOnTouchChangeState", "currtState": 2, "targetState": 1})";

}  // namespace

TEST_F(Touch, ADoorOffersTheDoorButtonThenTheHandButton) {
    TouchListener* t = target("door", kDoor);
    EXPECT_EQ(aim(t), UI::doorUI);
    t->UseHandPressed();
    EXPECT_EQ(state(0), 2);
    EXPECT_EQ(prefs().getInt("doorStete1space0scene2"), 2);
    EXPECT_EQ(hints->completed, (std::vector<int>{12}));
    EXPECT_EQ(script->pressed, (std::vector<std::string>{"door"}));
    EXPECT_EQ(aim(t), UI::handUI);
    t->UseHandPressed();
    EXPECT_EQ(state(0), 1);
    // The way back names no actionComplete, and its press reports -1.
    EXPECT_EQ(hints->completed, (std::vector<int>{12, -1}));
}

TEST_F(Touch, ABlockedStateOffersNothingAndDropsTheOutline) {
    gt::Journal outlines;
    gt::FakeOutline::journal = &outlines;
    // Outlines are made through this replaceable hook. The fake one writes each switch to the
    // journal, so repeated or missing switches show up as entries.
    gh::IOutline::addTo = [](eng::GameObject& go) -> gh::IOutline* {
        return go.addComponent<gt::FakeOutline>();
    };
    build(R"([{"id": "lamp", "name": "lamp"}])");
    auto objs = build(R"([{"name": "chest", "components": [
        {"type": "TouchListener", "actionID": 0, "listenOutlineObjs": [null]},
        {"type": "ActionOnTouchChangeState", "currtState": 1, "targetState": 2}]}])");
    auto* t = objs[0]->getComponent<TouchListener>();
    // The list now holds a null entry followed by the lamp, and aiming has to get past the null to
    // light the lamp.
    t->listenOutlineObjs.emplace_back(eng::GameObject::find("lamp"));
    frames(1);
    EXPECT_EQ(aim(t), UI::handUI);
    EXPECT_EQ(aim(t), UI::handUI);
    EXPECT_EQ(outlines, (gt::Journal{"outline lamp on"})) << "switched on once";
    // The temporary state fits no action, so the button goes and the outline is switched off in
    // the same aim. Going back to the previous state makes the action fit again and lights the
    // lamp a second time.
    gh::GameStates::Instance->setTempGameStateValue(0);
    EXPECT_EQ(aim(t), UI::none);
    EXPECT_FALSE(t->isOutLine);
    gh::GameStates::Instance->setPrevGameStateValue(0);
    EXPECT_EQ(aim(t), UI::handUI);
    // Ending the touch switches the outline off without another aim, which gives the fourth
    // journal entry.
    t->objInTouchEnd();
    EXPECT_EQ(outlines, (gt::Journal{"outline lamp on", "outline lamp off", "outline lamp on",
                                     "outline lamp off"}));
}

TEST_F(Touch, ATargetWithoutActionsOnlyAnnouncesItsPress) {
    gt::EventLog log;
    log.listen("wall");
    build(
        R"([{"id": "sw", "name": "switch", "components": [{"type": "ChangeGameStates", "actionID": 5, "targetState": 3}]},
              {"name": "wall", "components": [{"type": "TouchListener", "actionID": 0, "touchTypeToUI": "none",
                "onPressed": [{"target": "#sw", "component": "ChangeGameStates", "op": "setNewState"}]}]}])");
    frames(1);
    auto* t = eng::GameObject::find("wall")->getComponent<TouchListener>();
    EXPECT_EQ(aim(t), UI::none);
    t->UseHandPressed();
    EXPECT_EQ(state(5), 3) << "the bound callbacks ran";
    EXPECT_EQ(log.heard, (std::vector<std::string>{"wall true"}));
    EXPECT_EQ(script->pressed, (std::vector<std::string>{"wall"}));
    // With no action on the wall its own state stays 1; only the switch's state 5 was changed, by
    // the callback.
    EXPECT_EQ(state(0), 1);
    // A target without actions shows the type set on it, whatever the state.
    t->touchTypeToUI = UI::handUI;
    EXPECT_EQ(aim(t), UI::handUI);
}

// A chest that only opens: once open, its hand would promise a press that does nothing.
TEST_F(Touch, NoButtonWhereNoActionFitsAndThePressReachesNoOne) {
    const char* opens =
        R"({"type": "ActionOnTouchChangeState", "currtState": 1, "targetState": 2})";
    TouchListener* chest = target("chest", opens);
    EXPECT_EQ(aim(chest), UI::handUI);
    // Moves state 0 to 2 for good. The targets built further down use the same state, so they
    // start out already open.
    chest->UseHandPressed();
    EXPECT_EQ(aim(chest), UI::none) << "open for good";
    EXPECT_FALSE(chest->isOutLine);

    // The same press heard by a listener of its name, or bound to a callback, keeps the hand.
    gt::EventLog log;
    // From here on the name "chest" has a listener, so a press would reach someone although no
    // action fits.
    log.listen("chest");
    EXPECT_EQ(aim(chest), UI::handUI);
    build(
        R"([{"id": "sw", "name": "switch", "components": [{"type": "ChangeGameStates", "actionID": 5}]},
              {"name": "box", "components": [{"type": "TouchListener", "actionID": 0,
                "onPressed": [{"target": "#sw", "component": "ChangeGameStates", "op": "setNewState"}]},
                {"type": "ActionOnTouchChangeState", "currtState": 1, "targetState": 2}]}])");
    frames(1);
    // State 0 is still 2, so the box's own 1 to 2 action does not fit, and the hand comes from the
    // bound callback alone.
    EXPECT_EQ(aim(eng::GameObject::find("box")->getComponent<TouchListener>()), UI::handUI);
    // Its own feedback answers for its states: a locked-thing monologue of state 1 only does not
    // keep the hand on an open chest; one of state 2 does.
    for (const auto& [states, shown] : {std::pair{"[1]", UI::none}, std::pair{"[2]", UI::handUI}}) {
        // The states are part of the name, giving "told[1]" and "told[2]". Feedback listens by
        // object name, so a shared name would let one target's monologue count for the other.
        TouchListener* told =
            target(std::string("told") + states,
                   std::string(opens) +
                       R"(, {"type": "MonologOnTouchScriptNew", "actionID": 0, "statesAr": )" +
                       states + "}");
        EXPECT_EQ(aim(told), shown) << states;
    }
    // A target without actions is the location script's: its button stands as set.
    EXPECT_EQ(aim(target("wall", "")), UI::handUI);
}

TEST_F(Touch, ARenamedTargetIsAnnouncedUnderItsNewName) {
    TouchListener* t = target("lever", "");
    t->changeobjNameToListeningPress("lever2");
    // The target has no actions, and the press is a heal rather than a hand press: the
    // announcement depends on neither.
    t->healPressed();
    EXPECT_EQ(script->pressed, (std::vector<std::string>{"lever2"}));
}

TEST_F(Touch, UsingAnItemDependsOnWhatIsInTheHand) {
    // The trigger flag decides what a wrong hand does. With item 3 held, the state goes from 1 to
    // 5 when it is set and stays 1 when it is not. An empty hand counts as wrong too, while key 4
    // gives state 2 and is used up either way.
    struct Case {
        int inHand;
        bool trigger;
        int state;
        int keysLeft;
    } cases[] = {
        {4, false, 2, 0}, {4, true, 2, 0}, {3, true, 5, 1}, {3, false, 1, 1}, {0, true, 5, 1}};
    TouchListener* t =
        target("lock", R"({"type": "ActionOnTouchChangeStateUseItem", "currtState": 1,
        "targetState": 2, "itemForRemoveID": 4, "targetStateIfNot": 5, "needAdditionalAction": true,
        "actionIDAdd": 7, "targetStateAdd": 3})");
    // The list was filled during the frame run by target(), so the action can be fetched here and
    // its flag changed for each case.
    auto* use = dynamic_cast<gh::ActionOnTouchChangeStateUseItem*>(t->touchActionList.at(0).get());
    auto& inv = *gh::InventoryManager::Instance;
    for (const auto& c : cases) {
        SCOPED_TRACE("hand " + std::to_string(c.inHand) + (c.trigger ? " trigger" : ""));
        setState(0, 1);
        setState(7, 1);
        inv.deleteProgress(0);
        startSpace(0);  // an empty inventory
        // The order matters: key 4 lands in cell 0 and item 3 in cell 1, and the press below picks
        // the held item by cell index.
        inv.addItemToInventory(4, 0);
        inv.addItemToInventory(3, 0);
        if (c.inHand) inv.itemPrecced(c.inHand == 4 ? 0 : 1);
        use->needTriggerStateEvent = c.trigger;
        // The hand is offered whatever is held, because the item is judged only when the press
        // comes.
        ASSERT_EQ(aim(t), UI::handUI);
        t->UseHandPressed();
        EXPECT_EQ(state(0), c.state);
        EXPECT_EQ(state(7), c.state == 2 ? 3 : 1) << "the additional state comes with success";
        EXPECT_EQ(inv.isItemInInventory(4) ? 1 : 0, c.keysLeft);
        EXPECT_TRUE(inv.isItemInInventory(3));
    }
}

TEST_F(Touch, GivingAnItemNeedsAFreeCell) {
    TouchListener* t =
        target("shelf", R"({"type": "ActionOnTouchChangeStateAddItem", "currtState": 1,
        "targetState": 2, "itemForAddID": 9})");
    auto& inv = *gh::InventoryManager::Instance;
    // Adds the twelve items 11 to 22, which fill the inventory. None of them is 9, so the later
    // checks for item 9 are not met by accident.
    for (int i = 1; i <= 12; ++i) inv.addItemToInventory(i + 10, 0);
    aim(t);
    // With no free cell the action gives up as a whole: the state stays 1, so the shelf can be
    // tried again after item 11 is removed.
    t->UseHandPressed();
    EXPECT_EQ(state(0), 1);
    EXPECT_FALSE(inv.isItemInInventory(9));
    inv.removeItemFromInventory(11);
    t->UseHandPressed();
    EXPECT_EQ(state(0), 2);
    EXPECT_TRUE(inv.isItemInInventory(9));
    EXPECT_EQ(ui->j->back(), "skin+ 9 0");
    t->UseHandPressed();  // state 2: not this action's any more
    // The third press adds nothing, so the amount remains 1.
    EXPECT_EQ(inv.itemAmount[0], 1);
}

TEST_F(Touch, APuzzlePanelIsMadeOnceAndItsSolutionCountsOnce) {
    TouchListener* t = target("safe", R"({"type": "ActionOnTouchShowCanvasPanel", "currtState": 1,
        "targetState": 4, "actionComplete": 30, "panelPrefab": "Managers"})");
    auto* action = dynamic_cast<gh::ActionOnTouchShowCanvasPanel*>(t->touchActionList.at(0).get());
    aim(t);
    t->UseHandPressed();
    eng::GameObject* panel = action->panelGO.get();
    // Asserted rather than expected, since the lines below use the pointer.
    ASSERT_TRUE(panel);
    panel->setActive(false);  // closed by the player
    t->UseHandPressed();
    EXPECT_EQ(ui->panelsMade, 1);
    EXPECT_EQ(action->panelGO.get(), panel);
    EXPECT_TRUE(panel->activeSelf()) << "the kept panel is shown again";
    auto* p = panel->getComponent<gt::FakePanel>();
    // Disabling takes the action off the panel's listeners, and enabling it twice still leaves one
    // entry. A double entry would have the solution handled twice, and hint 30 reported twice.
    action->setEnabled(false);
    EXPECT_TRUE(p->listeners.empty());
    action->setEnabled(true);
    action->setEnabled(true);
    EXPECT_EQ(p->listeners.size(), 1u);
    // Solving the panel, not opening it, is what moves the state to 4.
    p->complete();
    EXPECT_EQ(state(0), 4);
    EXPECT_EQ(hints->completed, (std::vector<int>{30}));
}

TEST_F(Touch, HealingCostsEnergyOrTellsThePlayerThereIsTooLittle) {
    TouchListener* t =
        target("altar", R"({"type": "ActionOnTouchHeal", "currtState": 1, "targetState": 2,
        "decEnergyType": "freeBezlik"})");
    EXPECT_EQ(aim(t), UI::healUI);
    EXPECT_EQ(healPrice, 50);
    // The energy must be above the price of 50. At 50 the press tells monologue 79 and takes
    // nothing; at 80 it leaves 30 and moves the state to 2.
    energy->energy = 50;  // exactly the price is too little
    t->healPressed();
    EXPECT_EQ(ui->monologs, (std::vector<int>{79}));
    EXPECT_EQ(energy->energy, 50);
    EXPECT_EQ(state(0), 1);
    energy->energy = 80;
    t->healPressed();
    EXPECT_EQ(energy->energy, 30);
    EXPECT_EQ(state(0), 2);
    EXPECT_EQ(liveSounds("S191"), 1u);
}

TEST_F(Touch, ALockIsSolvedOnItsPanelOrBrokenForEnergy) {
    TouchListener* t = target("padlock", R"({"type": "ActionOnTouchOpenLockEnergy", "currtState": 1,
        "targetStateSolve": 3, "targetStateBreak": 4, "decEnergyType": "openLockPrice1",
        "panelPrefab": "Managers", "soundOnSolve": 139, "soundOnBreak": 140, "actionComplete": 8})");
    EXPECT_EQ(aim(t), UI::solveOrBreakUI);
    EXPECT_EQ(breakPrice, 15);
    // Solving only opens the panel. The state, the sound and the analytics event follow when the
    // panel reports completion.
    t->solvePressed();
    auto* lock = dynamic_cast<gh::ActionOnTouchOpenLockEnergy*>(t->touchActionList.at(0).get());
    ASSERT_TRUE(lock->panelGO);
    lock->panelGO->getComponent<gt::FakePanel>()->complete();
    EXPECT_EQ(state(0), 3);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"Solve_Lock ActionInd=0"}));
    EXPECT_EQ(liveSounds("S139"), 1u);
    t->solvePressed();  // state 3: the lock no longer opens its panel
    EXPECT_EQ(ui->panelsMade, 1);

    // Puts the lock back to its closed state so that the same object can be tried by breaking.
    setState(0, 1);
    // 10 is below the price of 15, so the press is refused with the same monologue as healing.
    // With 40 the lock breaks and 40 - 15 = 25 remains.
    energy->energy = 10;
    t->breakPressed();
    EXPECT_EQ(ui->monologs, (std::vector<int>{79}));
    EXPECT_EQ(state(0), 1);
    energy->energy = 40;
    t->breakPressed();
    EXPECT_EQ(energy->energy, 25);
    EXPECT_EQ(state(0), 4);
    // Hint 8 appears twice because solving and breaking each report it once; the refused break
    // reported nothing.
    EXPECT_EQ(hints->completed, (std::vector<int>{8, 8}));
    EXPECT_EQ(liveSounds("S140"), 1u);
}

TEST_F(Touch, AButtonOfTheWrongKindIsAnErrorAndChangesNothing) {
    TouchListener* t = target("door", kDoor);
    aim(t);
    // The capture starts after the aim, so the count covers only messages from the presses.
    eng::log::Capture cap;
    // The door's action handles only a hand press. Each of these three logs the error once and
    // leaves state 0 at 1, but the location script still hears the name.
    t->healPressed();
    t->breakPressed();
    t->solvePressed();
    EXPECT_EQ(cap.count(" так не должно быть !!!!"), 3u);
    EXPECT_EQ(state(0), 1);
    EXPECT_EQ(script->pressed.size(), 3u) << "the press itself was still announced";
    // A press of the right kind is logged as well, under its own text.
    t->UseHandPressed();
    EXPECT_TRUE(cap.contains("UseHandPressedUseHand"));
}

TEST_F(Touch, TheConsolePressesAsTheHudWould) {
    // The touch command has to be registered before the console can run it.
    gh::registerGameCommands();
    target("door", kDoor);
    auto& c = eng::Console::instance();
    // Without a button the command only aims and reports what is offered; nothing is pressed.
    EXPECT_EQ(c.runNow("touch door").lines, (std::vector<std::string>{"button door door"}));
    // Unlike a direct healPressed() call, the command compares the button with the offered one
    // first and refuses a mismatch with an error text.
    EXPECT_EQ(c.runNow("touch door heal").errorText,
              "\"door\" offers no heal button (button door)");
    // "hand" is accepted although the offer is "door", as both are worked by the hand press. The
    // state becomes 2, where the second action offers the plain hand.
    EXPECT_EQ(c.runNow("touch door hand").lines, (std::vector<std::string>{"touch door hand"}));
    EXPECT_EQ(state(0), 2);
    EXPECT_EQ(c.runNow("touch door").lines, (std::vector<std::string>{"button door hand"}));
    gh::LocationManager::Instance->setGameControlType(gh::LocationManager::GameControlType::mouse);
    EXPECT_EQ(c.runNow("touch door").lines, (std::vector<std::string>{"button door none"}))
        << "in the mouse form the crosshair uses nothing";
    // With no button offered the press is refused as well, so the state stays 2 instead of going
    // back to 1.
    EXPECT_FALSE(c.runNow("touch door hand").errorText.empty());
    EXPECT_EQ(state(0), 2);
    EXPECT_EQ(c.runNow("touch nobody").errorText, "no active object \"nobody\"");
}
