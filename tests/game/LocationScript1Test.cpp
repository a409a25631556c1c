/*
 * Runs the start-up and the state reactions of `LocationScript1` on a small scene built from JSON
 * text. A test opens the scene, changes numbered game states or raises events, then compares what
 * came out: other states, shown objects, live sounds, monologues, completed hints, animator
 * parameters and calls to the tutorial guide. Game states and stored progress live outside the
 * scene, so they outlast `close()`, and a second `open()` acts as a continued game. Stored values
 * therefore have to be written before `startSpace`, and `startSpace` has to run before `open()`.
 */
#include "GameFixture.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/core/MyEventsNames.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"
#include "game/locations/IStartGuideUi.h"
#include "game/locations/LocationScript1.h"
#include "game/sound/SoundManager.h"

using gh::LocationScript1;

namespace {

// Stands in for the tutorial UI and writes down calls in order. A hide is its start's word with a
// minus in front, so one list comparison checks both which hand was shown and that it was taken
// away before the next one.
struct FakeGuide : eng::Component, gh::IStartGuideUi {
    std::vector<std::string> calls;
    void startGuideHandToInventory() override { calls.push_back("inventory"); }
    void hideGuideHandToInventory() override { calls.push_back("-inventory"); }
    void startGuideHandToCellPanelItem() override { calls.push_back("item"); }
    void hideGuideHandToCellPanelItem() override { calls.push_back("-item"); }
    void startGuideHandToCellPanelCloze() override { calls.push_back("close"); }
    void hideGuideHandToCellPanelCloze() override { calls.push_back("-close"); }
};

// The objects the start-up touches, all active as authored, and the script pointing at them.
const char* kHouse = R"([
  {"id": "flame1", "name": "ognemetTriRichaga"}, {"id": "flame2", "name": "ognemetKillEnemy"},
  {"id": "dk26", "name": "DementorK26"}, {"id": "d0", "name": "Dementor0"},
  {"id": "pauk", "name": "pauk",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]}, {"id": "loopNot", "name": "loopNotActive"},
  {"id": "loopAct", "name": "loopActive"}, {"id": "skeletLoop", "name": "loopSoundSkeletK23"},
  {"id": "bat", "name": "bat"}, {"id": "dkp2", "name": "DementorKeyProhod2"},
  {"id": "dfinal", "name": "DementorDevkaFinal"}, {"id": "bel", "name": "BezlikBel",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]},
  {"id": "dbel", "name": "dementorBezlikBel"}, {"id": "dled", "name": "dementorBezlikBelLed",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]},
  {"id": "wall", "name": "startGuideWall"}, {"id": "arrow", "name": "arrowHintStartDoorIn"},
  {"id": "b1", "name": "bezlik1",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]}, {"id": "b4", "name": "bezlik4",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]},
  {"id": "hero", "name": "hero", "active": false},
  {"id": "lm", "name": "LocationManager", "components": [
    {"type": "LocationManager", "currLocationScript": "#script"}]},
  {"id": "script", "name": "LocationScript", "components": [{"type": "LocationScript1",
    "heroGO": "#hero",
    "ognemetTriRichagaGO": "#flame1", "ognemetKillEnemyGO": "#flame2",
    "DementorK26GO": "#dk26", "Dementor0GO": "#d0", "paukGo": "#pauk",
    "loopSoundbezlikKristStoitNotActive": "#loopNot",
    "loopSoundbezlikKristStoitActive": "#loopAct", "loopSoundSkeletK23GO": "#skeletLoop",
    "batGo": "#bat", "DementorKeyProhod2GO": "#dkp2", "DementorDevkaFinalGO": "#dfinal",
    "BezlikBelGO": "#bel", "dementorBezlikBelGO": "#dbel", "dementorBezlikBelLedGO": "#dled",
    "startGuideWallGO": "#wall", "arrowHintStartDoorInGO": "#arrow",
    "BezlikBelAnimator": "#bel", "dementorBezlikBelLedAnimator": "#dled",
    "bezlik1Aimator": "#b1", "bezlik4Aimator": "#b4",
    "devkaActionID": [0, 254, 255, 256]}]}])";

// Holds the scene under test. The guide is made in `SetUp` outside `objs`, so it stays alive when
// `close()` destroys the scene and can serve several openings in one test.
class House : public gt::GameWorld {
  protected:
    static void SetUpTestSuite() {
        GameWorld::SetUpTestSuite();
        // The JSON scene names the type "Animator", so the animation types are registered before
        // the first `build`. This static function hides the base one of the same name, hence the
        // explicit call to it above.
        eng::registerAnimTypes();
    }
    void SetUp() override {
        GameWorld::SetUp();
        makeManagers();
        startSpace(0);
        // The guide is attached before a test can call `open()`, so the script finds a guide even
        // during its first frame.
        guide = world.createGameObject("guide")->addComponent<FakeGuide>();
        gh::Seam<gh::IStartGuideUi>::attach(guide);
    }
    void TearDown() override {
        // Detached while the guide still exists; after the base teardown the seam would be left
        // holding a pointer into a world that has been torn down.
        gh::Seam<gh::IStartGuideUi>::detach(guide);
        GameWorld::TearDown();
    }
    // The play scene, started: its first frame runs the start-up list.
    void open() {
        // `build` only creates the objects; the frame after it lets the script run its start-up.
        // The three lists are cleared at the end so that a test sees just what it causes itself. A
        // test that wants the start-up hints has to call `build` and `frames` directly.
        objs = build(kHouse);
        frames(1);
        script = LocationScript1::Instance.get();
        ASSERT_NE(script, nullptr);
        ui->monologs.clear();
        hints->completed.clear();
        guide->calls.clear();
    }
    void close() {
        // `objs` and `script` keep their old pointers after this, so neither may be used until the
        // next `build` or `open()` has replaced them.
        for (auto* o : objs) world.destroy(o);
        frames(1);
    }
    // A fixture object by name, active or not.
    eng::GameObject* obj(const std::string& name) const {
        for (auto* o : objs)
            if (o->name == name) return o;
        // A wrong name fails the test without stopping it, since a fatal assertion cannot be used
        // in a function that returns a value. The first object is returned so that callers such as
        // `intPar` have something valid to dereference.
        ADD_FAILURE() << "no fixture object " << name;
        return objs.front();
    }
    int intPar(const char* name) const {
        // Works for hidden objects too, because `obj` searches the whole list. The object must
        // carry an Animator in the JSON: `pauk`, `BezlikBel`, `dementorBezlikBelLed`, `bezlik1`
        // and `bezlik4` do.
        return obj(name)->getComponent<eng::Animator>()->getInteger("intPar");
    }
    // Names of the objects of the fixture that are active, in fixture order.
    std::vector<std::string> shownObjects() const {
        std::vector<std::string> out;
        // The manager and script objects are skipped because they are machinery, not scenery. The
        // hero is authored inactive, so it stays out of the list unless something activates it.
        // Expected lists must follow the JSON order: `startGuideWall` comes after `pauk` and
        // before `bezlik1`.
        for (auto* o : objs)
            if (o->activeSelf() && o->name != "LocationManager" && o->name != "LocationScript")
                out.push_back(o->name);
        return out;
    }
    std::vector<std::string> liveSounds() {
        std::vector<std::string> out;
        // Keeps the manager's own order, so a table row with two sounds, such as S105 and S369,
        // also fixes which comes first.
        for (const auto& s : gh::SoundManager::Instance()->liveSounds()) out.push_back(s->Name);
        return out;
    }
    // Stops every sound and waits until the manager has let them all go (one a frame).
    void silence() {
        gh::SoundManager::StopAllPausableSounds();
        // The limit of 30 frames turns a sound that never ends into a failed assertion instead of
        // an endless loop.
        for (int i = 0; i < 30 && !liveSounds().empty(); ++i) frames(1);
        ASSERT_TRUE(liveSounds().empty());
    }
    // Returns a copy, so a snapshot taken before an action can be compared with one taken after
    // it.
    std::vector<int> allStates() const {
        std::vector<int> out;
        for (int i = 0; i < gh::GameStates::Instance->getGameStatesCount(); ++i)
            out.push_back(state(i));
        return out;
    }

    // Plain pointers to objects that live in `world`; nothing here deletes them. `script` is null
    // until `open()` has run.
    FakeGuide* guide = nullptr;
    LocationScript1* script = nullptr;
    std::vector<eng::GameObject*> objs;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(House, ANewGameStartsWithTheSceneObjectsHiddenAndAnOldSaveBroughtUpToDate) {
    gh::InventoryManager::Instance->addItemToInventory(21, 0);  // the purged pickaxe
    // Item 17 is the control: the purge at start-up must take 21 and leave the rest of the
    // inventory alone.
    gh::InventoryManager::Instance->addItemToInventory(17, 0);
    open();
    EXPECT_EQ(shownObjects(), (Names{"pauk", "bezlik1", "bezlik4"}))
        << "only what start-up leaves alone";
    EXPECT_FALSE(gh::InventoryManager::Instance->isItemInInventory(21));
    EXPECT_TRUE(gh::InventoryManager::Instance->isItemInInventory(17));
    EXPECT_EQ(intPar("pauk"), 0) << "the spider still guards its cage";
    EXPECT_EQ(state(129), 1);
    // The hints of an earlier edition are reported on every start, without analytics.
    close();
    hints->completed.clear();
    // Built by hand because `open()` would clear the list of hints that is compared next. The
    // states were not reset, so this is a second start of the same game, and the two hints must be
    // reported again.
    objs = build(kHouse);
    frames(1);
    EXPECT_EQ(hints->completed, (std::vector<int>{91, 110}));
}

TEST_F(House, AContinuedGameRestoresTheSpiderAndTheFinale) {
    // The first two numbers are put into the store before the start; the others are expected after
    // it. With 3 and 2 stored, for example, state 129 must read 4 after start-up, the spider's
    // parameter must be 4, and no finale object may be visible.
    struct Case {
        int kolonka, portal;
        int kolonkaAfter, spider;
        Names shown;
        int belPar, ledPar;
        bool finalMusic;
    } cases[] = {
        {1, 1, 1, 0, {}, 0, 0, false},
        {3, 2, 4, 4, {}, 0, 0, false},  // left during the speaker's 30 s: it is silent now
        {4, 3, 4, 4, {"BezlikBel", "dementorBezlikBel"}, 1, 0, false},
        {4, 4, 4, 4, {"BezlikBel", "dementorBezlikBelLed"}, 5, 1, true},
        {2, 5, 2, 0, {"dementorBezlikBelLed"}, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kolonka " << c.kolonka << " portal " << c.portal);
        // Written straight to the store, before `startSpace` reads it. Going through `setState`
        // would trigger reactions and test something else.
        prefs().setInt("kolonka_K29space0scene2", c.kolonka);
        prefs().setInt("portal_K0space0scene2", c.portal);
        startSpace(0);  // "continue": the states come from the store
        // Music outlives a scene. The fourth row ends with S166 playing, and without this stop the
        // fifth row, which expects no final music, would still find it.
        gh::SoundManager::StopMusic();
        open();
        Names shown = shownObjects();
        // These objects are left active in all rows, so they are dropped to keep the table short.
        // The prefix test is case-sensitive: `bezlik1` goes, `BezlikBel` stays.
        std::erase_if(shown, [](const std::string& n) { return n.starts_with("bezlik") || n == "pauk"; });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(state(129), c.kolonkaAfter);
        EXPECT_EQ(intPar("pauk"), c.spider);
        EXPECT_EQ(intPar("BezlikBel"), c.belPar);
        EXPECT_EQ(intPar("dementorBezlikBelLed"), c.ledPar);
        EXPECT_EQ(gh::SoundManager::Instance()->currentMusicName() == "S166", c.finalMusic);
        // The scene has to go before the next row builds another, or two scripts would react to
        // the same states.
        close();
    }
}

TEST_F(House, StateChangesGetTheirReactions) {
    // `before` prepares the states, then `index` is set to `value`. Monologues and sounds must
    // match exactly, so an empty list means silence; of the states, just those in `after` are
    // checked. Rows with equal values there, such as 286 staying at 3, prove that a reaction did
    // not happen.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> before;
        int index, value;
        std::vector<int> monologs;
        Names sounds;
        std::vector<std::pair<int, int>> after;
    } cases[] = {
        {"heart 1 burnt", {}, 20, 2, {25}, {}, {}},
        {"dementor K6 broken", {}, 22, 3, {41}, {}, {}},
        {"door 8 open", {{193, 3}}, 29, 2, {}, {}, {{193, 1}, {178, 2}}},
        {"a faceless one by the portal", {}, 35, 2, {}, {}, {{191, 2}}},
        {"spirit 19 already moved on", {{191, 2}}, 34, 2, {}, {}, {{191, 2}}},
        {"faceless one 1 found", {}, 38, 2, {}, {"S117"}, {}},
        {"red rock closed", {}, 49, 1, {16}, {"S173"}, {}},
        {"blue rock closed", {}, 50, 1, {3}, {"S173"}, {}},
        {"yellow rock opened", {}, 60, 2, {35}, {"S80"}, {}},
        {"green rock emptied", {}, 113, 3, {}, {"S173"}, {}},
        {"cage K18 open", {}, 58, 2, {}, {}, {{264, 2}}},
        {"cage K18, faceless one 2 gone", {{68, 3}}, 58, 2, {}, {}, {{264, 1}}},
        {"coins given", {}, 96, 3, {55}, {"S61"}, {}},
        {"speaker on", {{269, 2}}, 129, 3, {}, {"S105", "S369"}, {{269, 3}, {277, 2}}},
        {"speaker silent", {{277, 2}}, 129, 4, {}, {"S369"}, {{277, 3}}},
        {"web burnt", {{268, 2}}, 132, 3, {}, {"S369"}, {{268, 3}, {269, 2}}},
        {"first door", {}, 196, 3, {}, {"S301"}, {{255, 2}}},
        {"blue crystal placed",
         {{255, 2}, {286, 2}},
         198,
         3,
         {},
         {"S369"},
         {{255, 3}, {256, 2}, {286, 3}}},
        {"zone-0 door 3", {{257, 2}}, 206, 2, {}, {"S322", "S369"}, {{257, 3}}},
        {"both passages at 3", {{233, 3}}, 219, 3, {}, {}, {{233, 4}}},
        {"one passage at 3", {}, 233, 3, {}, {}, {{219, 1}}},
        {"red crystal in zone 1", {}, 227, 2, {}, {}, {{253, 2}}},
        {"red crystal taken back", {{253, 2}}, 227, 3, {}, {}, {{253, 1}}},
        {"freezing hint seen", {{286, 4}}, 282, 2, {}, {}, {{286, 5}}},
        {"freezing hint seen early", {{286, 3}}, 282, 2, {}, {}, {{286, 3}}},
        {"a dialogue told", {}, 270, 3, {}, {"S369"}, {}},
        {"not a listed value", {}, 20, 3, {}, {}, {}},
        {"not a listed state", {}, 0, 2, {}, {}, {}},
    };
    // Opened once for the whole table. Rows start from fresh states but share the scene, so
    // animator parameters carry over from row to row.
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without removing the stored progress, `startSpace` would bring back the values left by
        // the previous row.
        gh::GameSettings::Instance->removeProgress(gh::GameSettings::gameSpacesInd(0));
        startSpace(0);  // a fresh table: every state 1
        for (auto [i, v] : c.before) setState(i, v);
        // Preparing the states can itself set off reactions, so sounds and monologues are emptied
        // after `before` and not ahead of it.
        silence();
        ui->monologs.clear();
        setState(c.index, c.value);
        EXPECT_EQ(ui->monologs, c.monologs);
        EXPECT_EQ(liveSounds(), c.sounds);
        for (auto [i, v] : c.after) EXPECT_EQ(state(i), v) << "state " << i;
    }
    // Left over from the row that set state 38 to 2: later rows reset the states but not the
    // animator.
    EXPECT_EQ(intPar("bezlik1"), 1) << "the found faceless one wakes";
    EXPECT_EQ(gh::SoundManager::Instance()->currentMusicName(), "S323") << "zone-0 music";
}

TEST_F(House, TheFirstFacelessOneFreedGoesToWaitByThePortal) {
    open();
    // State 261 has to be at 2 beforehand; the change of 38 then moves it on to 3.
    setState(261, 2);  // devka8, the girl by its cage
    setState(38, 3);
    EXPECT_EQ(state(34), 2) << "it waits by the great portal";
    EXPECT_EQ(state(32), 3) << "its cage stands empty";
    EXPECT_EQ(state(261), 3);
    EXPECT_EQ(intPar("bezlik1"), 2);
    EXPECT_TRUE(ui->monologs.empty()) << "the monologue waits";
    // The states change at once but the monologue is delayed: it is absent right after the change
    // and must have come within 4 * 60 + 2 = 242 frames. The exact frame is not fixed here.
    frames(4 * 60 + 2);
    EXPECT_EQ(ui->monologs, (std::vector<int>{40}));
}

TEST_F(House, AllFourAltarsOpenThePortalAndReportTheirHint) {
    open();
    for (int a : {238, 239, 240}) setState(a, 2);
    EXPECT_EQ(state(237), 1);
    // An altar counts at exactly 2. With three at 2 and the last at 3 the portal state 237 stays
    // 1; setting the last to 2 completes the set and reports hint 119.
    setState(241, 3);
    EXPECT_EQ(state(237), 1);
    EXPECT_TRUE(hints->completed.empty());
    setState(241, 2);
    EXPECT_EQ(state(237), 2);
    EXPECT_EQ(hints->completed, (std::vector<int>{119}));
}

TEST_F(House, TheTutorialCounterLeadsTheHandsToTheBlueCrystalAndBack) {
    open();
    auto& inv = *gh::InventoryManager::Instance;
    inv.addItemToInventory(17, 0);
    // Capturing starts before the first panel event, so the count below covers the opening that
    // showed no guide as well as the two that followed.
    eng::log::Capture cap;
    auto raise = [](const char* e) { gh::EventManager::TriggerEvent(e, true); };

    raise(gh::MyEventsNames::CELL_PANEL_OPENED);
    EXPECT_TRUE(guide->calls.empty()) << "no guide before the rock opens";
    setState(50, 2);  // the blue rock opens
    EXPECT_EQ(state(286), 2);
    raise(gh::MyEventsNames::CELL_PANEL_OPENED);
    inv.itemPrecced(0);  // the crystal taken to the hand
    raise(gh::MyEventsNames::CELL_PANEL_CLOZED);
    raise(gh::MyEventsNames::CELL_PANEL_OPENED);  // opened again with the crystal in hand
    // The list pairs up as start and hide: inventory, item, close. The last "close" has no hide
    // yet, because the panel was opened again with the crystal already in hand and is still open.
    EXPECT_EQ(guide->calls,
              (Names{"inventory", "-inventory", "item", "-item", "close", "-close", "close"}));
    EXPECT_EQ(cap.count("onICellPanelOpened"), 3u) << "logged on every opening";

    guide->calls.clear();
    // State 286 is at 2 here and only moves forward: reopening the rock leaves it alone, and
    // placing the crystal (198 to 3) takes it to 3. The list was cleared before these changes, so
    // they too must make no guide call.
    setState(50, 3);
    setState(50, 2);  // a rock opened again does not restart the guide
    setState(198, 3);
    EXPECT_EQ(state(286), 3);
    raise(gh::MyEventsNames::CELL_PANEL_OPENED);
    inv.itemPrecced(0);
    inv.itemPrecced(0);
    EXPECT_TRUE(guide->calls.empty()) << "the guide is over at 3";
    // Set by hand in place of the hero's walk. The hint state 282 advances the counter from 4 to 5
    // but, as the reaction table shows, not from 3.
    setState(286, 4);  // the hero reached the upper zone
    setState(282, 2);
    EXPECT_EQ(state(286), 5);
}

TEST_F(House, APressedNameReachesTheScriptAndChangesNothing) {
    open();
    const auto before = allStates();
    auto* lm = gh::LocationManager::Instance.get();
    // The binding comes from the `currLocationScript` reference in the JSON. It is checked first,
    // since presses that reached no script would also leave the states unchanged and the test
    // would prove nothing.
    ASSERT_EQ(lm->currLocationScript.get(), script) << "bound as the scene's location script";
    for (const char* n : {"skalaSin_K0", "doorState_new1", "kristtalSlot_Zone0", "any"})
        lm->objPressed(n);
    EXPECT_EQ(allStates(), before);
    EXPECT_TRUE(ui->monologs.empty());
}

TEST_F(House, TheMoveGuideWallsTheHeroInUntilItIsDone) {
    open();
    // The scene's hero has no move controller, so one is added before the guide starts; the script
    // sets its guide state and completion callback.
    auto* mover = obj("hero")->addComponent<gh::HeroMoveController>();
    script->startMoveGuide();
    EXPECT_EQ(mover->startGuideState, gh::HeroMoveController::StartGuideState::rotate);
    EXPECT_EQ(shownObjects(), (Names{"pauk", "startGuideWall", "bezlik1", "bezlik4"}));
    ASSERT_TRUE(mover->OnGuideComplete);
    // Called by the test in place of a player finishing the moves. The callback swaps the objects:
    // the wall goes and the arrow at the door appears.
    mover->OnGuideComplete();
    EXPECT_EQ(shownObjects(), (Names{"pauk", "arrowHintStartDoorIn", "bezlik1", "bezlik4"}));
}
