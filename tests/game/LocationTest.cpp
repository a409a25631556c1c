/*
 * Checks `LocationManager` and the components around it: restoring the control type at the start
 * of a scene, announcing changes, passing presses to the location script, and starting a game
 * space when none is running. A fake hero and an event log record what the manager does, so the
 * tests can tell a real switch from a repeated announcement. Several tests hinge on timing: some
 * effects come as soon as the manager is created, others need the first frame, and state changes
 * reach a script before `setState` returns.
 */
#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/core/MyEventsNames.h"
#include "game/interaction/ChangeGameControlTypeListener.h"
#include "game/interaction/LocationManager.h"
#include "game/locations/GameSpaceStarter.h"
#include "game/locations/LocationScript3.h"

using gh::LocationManager;
using Type = LocationManager::GameControlType;

namespace {

// A script that sets state 1 to 2 whenever state 0 changes, and records what it hears.
struct NestingScript : gh::LocationScriptBasic {
    std::vector<std::string> heard;
    void gameStateChanged(const std::string& name, bool) override {
        // The "in" and "out" entries bracket a call, so a call made inside another shows up
        // between its pair. The name is the state's index as text. Only "0" sets another state;
        // reacting to "1" the same way would make the script call itself without end.
        heard.push_back("in " + name);
        if (name == "0") setState(1, 2, true, true);
        heard.push_back("out " + name);
    }
};

// Starts space 0 with its managers but creates no `LocationManager`, so a test can prepare states
// or listeners before one exists.
class Location : public gt::GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        makeManagers();
        startSpace(0);
    }
    LocationManager* makeManager(eng::GameObject* hero = nullptr) {
        auto* go = world.createGameObject("LocationManager");
        auto* lm = go->addComponent<LocationManager>();
        // Assigned after the component is added but before a frame runs, which is early enough for
        // the first frame to use it. The object passed in must carry a `FakeHero`.
        if (hero) lm->heroController = hero->getComponent<gt::FakeHero>();
        return lm;
    }
    gt::FakeHero* makeHero() {
        return world.createGameObject("hero")->addComponent<gt::FakeHero>();
    }
};

}  // namespace

TEST_F(Location, TheControlTypeIsRestoredFromTheMagicStatesMaskFirst) {
    // The value 3 marks a form as being worn, and the first one found in the order mask, mantle,
    // freezing, mouse wins. In the first row both mask and mouse are 3 and the mask is restored;
    // with all four at 2 the type is basic.
    struct Case {
        int space, maska, mantiya, froze, mouse;
        Type type;
        const char* heroCall;
    } cases[] = {
        {0, 3, 1, 1, 3, Type::maska, "basicFast"},      {0, 2, 3, 1, 1, Type::mantiya, "basicFast"},
        {0, 1, 1, 3, 3, Type::frozeMagic, "basicFast"}, {0, 1, 2, 2, 3, Type::mouse, "mouseFast"},
        {0, 2, 2, 2, 2, Type::basic, "basicFast"},      {1, 1, 1, 1, 3, Type::mouse, "mouseFast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case mask " << c.maska << " space " << c.space);
        startSpace(c.space);
        // The state indices are read from the settings after `startSpace`, so the same code serves
        // rows of either space.
        const gh::GameSettings& s = *gh::GameSettings::Instance;
        setState(s.haveMaska, c.maska);
        setState(s.haveMantiya, c.mantiya);
        setState(s.haveMagicFroze, c.froze);
        setState(s.haveMagicMouse, c.mouse);
        // A world per row gives a new manager and hero, and both are gone before the next row. The
        // log listens before the manager is created, so an early announcement would be counted
        // too.
        eng::World w;  // the play scene
        auto* hero = w.createGameObject("hero")->addComponent<gt::FakeHero>();
        gt::EventLog log;
        log.listen(gh::MyEventsNames::GAME_CONTROL_TYPE_CHANGED);
        auto* lm = w.createGameObject("LocationManager")->addComponent<LocationManager>();
        lm->heroController = hero;
        test::runFrames(w, 1);
        EXPECT_EQ(lm->currGameControlType, c.type);
        // A restore uses the "Fast" calls, unlike a switch during play, and makes exactly one of
        // them.
        EXPECT_EQ(hero->calls, (std::vector<std::string>{c.heroCall}));
        EXPECT_EQ(log.heard.size(), 1u);
    }
}

TEST_F(Location, TheFirstFrameDrawsTheInventoryPanel) {
    makeManager();
    // Drops calls recorded during set-up, so the 24 counted below belong to the first frame. The
    // assertion on the size is fatal because the next lines index into the list.
    uiCalls.clear();
    frames(1);
    ASSERT_EQ(uiCalls.size(), 24u);
    EXPECT_EQ(uiCalls[0], "amount 0 0");
    EXPECT_EQ(uiCalls[1], "cellState 0 3");
}

TEST_F(Location, TheMouseFormSwitchesTheHeroOnlyWhenItIsEnteredOrLeft) {
    auto* hero = makeHero();
    auto* lm = makeManager(&hero->gameObject());
    frames(1);
    // Removes the call made by the restore in the first frame.
    hero->calls.clear();
    gt::EventLog log;
    log.listen(gh::MyEventsNames::GAME_CONTROL_TYPE_CHANGED);
    lm->setGameControlType(Type::mouse);
    lm->setGameControlType(Type::mouse);
    lm->setGameControlType(Type::maska);
    lm->setGameControlType(Type::basic);
    // Of the four calls, entering the mouse form gives "mouse" and leaving it for the mask gives
    // "basic". The repeated mouse and the step from mask to basic give nothing, yet all four are
    // announced.
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"mouse", "basic"}));
    EXPECT_EQ(log.heard.size(), 4u);
    struct Case {
        Type type;
        bool hand;
    } cases[] = {{Type::basic, true},
                 {Type::maska, true},
                 {Type::mantiya, true},
                 {Type::frozeMagic, false},
                 {Type::mouse, false}};
    for (const auto& c : cases) {
        lm->setGameControlType(c.type);
        EXPECT_EQ(lm->isGameControlModeForUseHand(), c.hand) << static_cast<int>(c.type);
        EXPECT_TRUE(lm->isEqualGameControlType(c.type));
    }
}

TEST_F(Location, ModeChangesAreAnnouncedEvenWithoutAChange) {
    auto* lm = makeManager();
    gt::EventLog log;
    log.listen(gh::MyEventsNames::CONTROL_TYPE_LOCATION_CHANGED);
    log.listen(gh::MyEventsNames::HERO_ALIVE_CHANGED);
    // No frame has run, so this is the mode of a newly created manager. The three announcements
    // counted below are two switches to hero and one to disable.
    EXPECT_FALSE(lm->isControlModeHero());
    lm->setControlModeToHero();
    lm->setControlModeToHero();
    EXPECT_TRUE(lm->isControlModeHero());
    lm->setControlModeToDisable();
    lm->IsHeroAlive(true);
    // The overload without an argument only reads, so the count for the alive event stays at 1.
    EXPECT_TRUE(lm->IsHeroAlive());
    EXPECT_EQ(log.count("CONTROL_TYPE_LOCATION_CHANGED"), 3u);
    EXPECT_EQ(log.count("HERO_ALIVE_CHANGED"), 1u);
}

TEST_F(Location, ALaterManagerReplacesTheEarlierOne) {
    auto* first = makeManager();
    auto* second = makeManager();
    EXPECT_NE(first, second);
    // The instance moves to the newer manager on creation, without waiting for a frame.
    EXPECT_EQ(LocationManager::Instance.get(), second);
}

TEST_F(Location, TheMainCameraIsHiddenAndShown) {
    auto* lm = makeManager();
    auto* cam = world.createGameObject("Main Camera");
    lm->mainCameraGO = cam;
    lm->hideMainCamera();
    EXPECT_FALSE(cam->activeSelf());
    lm->showMainCamera();
    EXPECT_TRUE(cam->activeSelf());
}

namespace {
// Records the control type its first frame sees.
struct StartUpScript : gh::LocationScriptBasic {
    // Static, so the test can read it without keeping a pointer to the component; it is reset
    // before use.
    static inline int seen = 0;
    void myStart() override {
        seen = static_cast<int>(LocationManager::Instance->currGameControlType);
    }
};
}  // namespace

TEST_F(Location, TheLocationScriptStartsAfterTheControlTypeIsRestoredWhateverTheFileOrder) {
    setState(gh::GameSettings::Instance->haveMaska, 3);
    StartUpScript::seen = 0;
    {
        // While the hold exists, new objects wait, and they come alive together when the block
        // ends. Without it the script would wake alone, before there was a manager. The frame must
        // run after the block.
        eng::World::ActivationHold scene(world);  // one load, the script first as in the files
        world.createGameObject("Location")->addComponent<StartUpScript>();
        makeManager();
    }
    frames(1);
    EXPECT_EQ(StartUpScript::seen, static_cast<int>(Type::maska));
}

TEST_F(Location, APlaySceneFreesAStateThatAMoveOfTheLastSceneLeftBlocked) {
    setState(5, 2);
    // While blocked, the state reads -1 and its real value 2 is kept aside. Creating the manager
    // puts it back; no frame is needed.
    gh::GameStates::Instance->setTempGameStateValue(5);  // a door was moving ...
    ASSERT_EQ(state(5), -1);
    makeManager();  // ... when the scene was left: the next play scene starts
    EXPECT_EQ(state(5), 2);
}

TEST_F(Location, ControlTypeListenersShowTheirObjectInTheirTypes) {
    auto* lm = makeManager();
    auto objs = build(R"([{"id": "overlay", "name": "overlay"}, {"name": "hud", "components": [
        {"type": "ChangeGameControlTypeListener", "selfGO": "#overlay",
         "activeControlType": ["maska", "mantiya"]}]}])");
    frames(1);
    // The first frame applies the current type, basic, which is not in the list. The listener sits
    // on `hud` and switches another object, so hiding that object does not affect the listener
    // itself.
    EXPECT_FALSE(objs[0]->activeSelf());
    lm->setGameControlType(Type::mantiya);
    EXPECT_TRUE(objs[0]->activeSelf());
    lm->setGameControlType(Type::mouse);
    EXPECT_FALSE(objs[0]->activeSelf());
}

TEST_F(Location, AControlTypeListenerThatHidesItsOwnObjectStillHearsTheTypeComeBack) {
    auto* lm = makeManager();
    auto objs = build(R"([{"id": "throw", "name": "throw", "components": [
        {"type": "ChangeGameControlTypeListener", "selfGO": "#throw", "activeControlType": ["frozeMagic"]}],
        "children": [{"name": "inner", "components": [
        {"type": "ChangeGameControlTypeListener", "selfGO": "#throw", "activeControlType": ["frozeMagic"]}]}]}])");
    frames(1);
    EXPECT_FALSE(objs[0]->activeSelf()) << "basic: hidden";
    // Hiding the object also deactivates both listeners, the one on it and the one on its child.
    // They have to stay subscribed while inactive, or nothing could show the object again. The
    // second round repeats this after a hide caused by an event.
    for (int round = 0; round < 2; ++round) {
        lm->setGameControlType(Type::frozeMagic);
        EXPECT_TRUE(objs[0]->activeSelf()) << "round " << round;
        lm->setGameControlType(Type::basic);
        EXPECT_FALSE(objs[0]->activeSelf()) << "round " << round;
    }
    world.destroy(objs[0]);
    // Lets the destruction finish. The listeners must have unsubscribed by then, since the next
    // change would otherwise call into destroyed components.
    frames(1);
    lm->setGameControlType(Type::frozeMagic);  // nobody left to call
}

TEST_F(Location, AStateSetByTheScriptReachesItAgainNestedBeforeTheFirstCallReturns) {
    auto* script = world.createGameObject("script")->addComponent<NestingScript>();
    setState(0, 2);
    EXPECT_EQ(script->heard, (std::vector<std::string>{"in 0", "in 1", "out 1", "out 0"}));
    script->heard.clear();
    // Control case: a state that triggers no further change gives one plain pair. Those two
    // entries are also why the size must still be 2 after the script is disabled.
    setState(291, 4);
    EXPECT_EQ(script->heard, (std::vector<std::string>{"in 291", "out 291"}));
    script->setEnabled(false);
    setState(5, 2);
    EXPECT_EQ(script->heard.size(), 2u) << "unsubscribed while disabled";
}

TEST_F(Location, PressesReachTheLocationScriptAndTheSecondSpacesScriptOnlyLogsThem) {
    auto* lm = makeManager();
    auto* script = world.createGameObject("script")->addComponent<gh::LocationScript3>();
    // Bound by hand, because no scene data does it here; a press goes to whatever script this
    // field holds.
    lm->currLocationScript = script;
    eng::log::Capture cap;
    lm->objPressed("testBox");
    EXPECT_TRUE(cap.contains("testBox"));
}

TEST_F(Location, APlaySceneStartedAloneStartsItsSpace) {
    gh::GameStates::Instance->gameStatesValue.clear();  // as if no menu had run
    gh::GameStates::Instance->gameStatesCount = 0;
    auto* go = world.createGameObject("GameSpace");
    // Kept inactive while `space` is set, because the starter acts on activation and would
    // otherwise run with its default value. The second starter below is made the same way.
    go->setActive(false);
    go->addComponent<gh::GameSpaceStarter>()->space = 1;
    go->setActive(true);
    EXPECT_EQ(gh::GameStates::Instance->getGameStatesCount(),
              static_cast<int>(gh::GameStates::space1Names().size()));
    EXPECT_EQ(gh::GameSettings::currGameSpace, 1);
    // The table now exists, so this starter must leave it alone. That is also why the test empties
    // the table first: the fixture had already started space 0.
    auto* again = world.createGameObject("GameSpace2");
    again->setActive(false);
    again->addComponent<gh::GameSpaceStarter>()->space = 0;
    again->setActive(true);
    EXPECT_EQ(gh::GameSettings::currGameSpace, 1) << "a started space is left alone";
}
