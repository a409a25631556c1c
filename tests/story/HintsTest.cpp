// The hint manager: its data files, completion and saving per space, the current action near
// the hero, progress and analytics; and the hint panel paging the frames of an action.

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "flow/FlowFixture.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/IAnalytics.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/ui/HintDataNew.h"
#include "game/ui/HintManager.h"
#include "game/ui/HintTestScript.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/StartGameGuide.h"
#include "game/ui/showHintPanelScript.h"

namespace story {

namespace {
// Flattens each call into one string, such as "Show hint ind=1", so that tests can compare whole
// lists of events.
struct Analytics : eng::Component, gh::IAnalytics {
    std::vector<std::string> events;
    void postAnalytics(const std::string& e) override { events.push_back(e); }
    void postAnalytics(const std::string& e, const std::string& k, int v) override {
        events.push_back(e + " " + k + "=" + std::to_string(v));
    }
    void postAnalytics(const std::string& e, const std::string& k, const std::string& v) override {
        events.push_back(e + " " + k + "=" + v);
    }
};

// Six actions: ids 10..15. Group 1 holds 10, 11, 14, 15; group 2 ("behind the picture")
// holds 12 and 13. Action 11 has three frames, the others one.
const char* kData = R"(# a small space
space 1
group 1 main
group 2 picture
action 10 group 1 first
frame 0 1 0 0 0 0 1 text 136
action 11 group 1 three frames
frame 0 1 0 0 0 0 1 item 3 maska
marker Arrow 1 0 0
marker Arrow 2 0 0
frame 1 1 0 0 0 0 1 froze
frame 2 1 0 0 0 0 1
action 12 group 2 picture one
frame 0 1 0 0 0 0 1
action 13 group 2 picture two
frame 0 1 0 0 0 0 1
action 14 group 1 later
frame 0 1 0 0 0 0 1
action 15 group 1 last
frame 0 1 0 0 0 0 1
)";
}  // namespace

TEST(HintData, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"group 1 a\nframe 0 0 0 0 0 0 1", "line 2: a frame needs an action before it"},
        {"group 1 a\naction 1 group 3 x\nframe 0 0 0 0 0 0 1", "line 2: no group 3"},
        {"group 1 a\naction 1 group 1\naction 2 group 1", "line 3: the action before has no frame"},
        {"group 1 a\naction 1 group 1\nframe 0 0 0 0 0 0 1\naction 1 group 1",
         "line 4: action 1 is listed twice"},
        {"group 1 a\naction 1 group 1\nframe 0 0 zero 0 0 0 1",
         "line 3: expected: frame X Y Z QX QY QZ QW [options]"},
        {"group 1 a\naction 1 group 1\nframe 0 0 0 0 0 0 1 glow",
         "line 3: unknown frame option \"glow\""},
        {"group 1 a\naction 1 group 1\nframe 0 0 0 0 0 0 1\nmarker ../x 0 0 0",
         "line 4: expected: marker NAME X Y Z [QX QY QZ QW]"},
        {"group 2 a", "line 1: groups are numbered 1, 2, ... in order; expected 1"},
        {"", "line 0: the main line, group 1, is missing"},
        {"group 1 a\naction 1 group 1", "line 2: the last action has no frame"},
        {"group 1 a\nwhen doorStete1 2", "line 2: when needs an action before it"},
        {"group 1 a\naction 1 group 1\nwhen doorStete99 2",
         "line 3: no state \"doorStete99\" in game space 0"},
        {"group 1 a\naction 1 group 1\nwhen doorStete1 2,x", "line 3: when takes values 1, 2, ..."},
        {"group 1 a\naction 1 group 1\nwhen doorStete1 0", "line 3: when takes values 1, 2, ..."},
        {"group 1 a\naction 1 group 1\nwhen doorStete1", "line 3: expected: when STATE VALUE[,VALUE...]"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(gh::HintDataNew::parse(c.text, error), nullptr) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    const auto d = gh::HintDataNew::parse(kData, error);
    ASSERT_NE(d, nullptr) << error;
    ASSERT_EQ(d->hintDataList.size(), 6u);
    // Index 1 is action 11, the one with three frames.
    const auto& f = d->hintDataList[1].hintItemData;
    ASSERT_EQ(f.size(), 3u);
    EXPECT_TRUE(f[0].needUseItem && f[0].itemToUse == 3 && f[0].neewUseMaska && !f[0].needUseFroze);
    // Marker lines belong to the frame above them, so both arrows go to frame 0.
    EXPECT_EQ(f[0].indicatorItem.size(), 2u);
    // Groups are numbered from 1, and the empty first entry lets a group number serve directly as
    // the index.
    EXPECT_EQ(d->locationInSpaceName, (std::vector<std::string>{"", "main", "picture"}));
}

// Guards the real data files: a typing mistake in one of them fails here with its line number.
TEST(HintData, TheShippedFilesRead) {
    for (const char* name : {"space0scene2", "space1scene3"}) {
        std::string error;
        EXPECT_NE(gh::HintDataNew::load(name, error), nullptr) << error;
    }
}

// Runs the hint manager on the six actions of kData, put in place of the data for space 1. Save
// keys use the position in the list, not the action id: action 14 is stored under index 4.
class Hints : public flow::FlowWorld {
  protected:
    void SetUp() override {
        FlowWorld::SetUp();
        hints = gh::HintManager::Instance.get();
        ASSERT_NE(hints, nullptr);
        analytics = world.createGameObject("analytics")->addComponent<Analytics>();
        gh::Seam<gh::IAnalytics>::attach(analytics);
        std::string error;
        data = gh::HintDataNew::parse(kData, error);
        ASSERT_NE(data, nullptr) << error;
        // Has to happen before startSpace, so that the space starts with the test data.
        hints->hintSpasesData[1] = data;
        // The tracer is static and captures this fixture, so TearDown has to clear it before the
        // fixture is gone.
        gh::EventManager::tracer = [this](const std::string& e, bool) {
            if (e == gh::MyEventsNames::PROGRESS_CHANGED) ++progressEvents;
        };
        startSpace(1);
    }
    void TearDown() override {
        gh::EventManager::tracer = nullptr;
        // The component belongs to the world, so it is detached before the base class takes the
        // world down.
        gh::Seam<gh::IAnalytics>::detach(analytics);
        FlowWorld::TearDown();
    }
    void startSpace(int space) {
        settings().initStatesHintsInventoryOnStartGame(
            static_cast<gh::GameSettings::gameSpacesInd>(space));
    }
    void heroIn(int group) {
        gh::GameStates::Instance->setGameStateValue(settings().heroLocationState, group, true,
                                                    true);
    }
    static int pref(const std::string& key) {
        auto& p = eng::Prefs::instance();
        // -99 stands for a missing key. It differs from -1, which is a value really saved when
        // there is no current action.
        return p.hasKey(key) ? p.getInt(key) : -99;
    }
    int actionIdOfCurrent() const {
        const auto* a = hints->currActionData();
        return a ? a->actionInd : -1;
    }

    gh::HintManager* hints = nullptr;
    Analytics* analytics = nullptr;
    std::shared_ptr<const gh::HintDataNew> data;
    int progressEvents = 0;
};

TEST_F(Hints, CompletingSavesOnceAndOnlyListedActionsReachAnalytics) {
    hints->completeAction(14, true);  // list index 4, one of the reported ones
    EXPECT_EQ(pref("space1scene3ActionCompleteInd4"), 1);
    EXPECT_EQ(progressEvents, 1);
    EXPECT_EQ(analytics->events, std::vector<std::string>{"Action_Complete Action Ind=4"});

    // With the key removed, a second save would show up as a key that is back.
    eng::Prefs::instance().deleteKey("space1scene3ActionCompleteInd4");
    hints->completeAction(14, true);  // already done: nothing saved, no event
    EXPECT_EQ(pref("space1scene3ActionCompleteInd4"), -99);
    EXPECT_EQ(progressEvents, 1);

    hints->completeAction(12, true);   // list index 2 is not reported
    // The second argument switches the analytics off for this call, but progress still changes and
    // raises its event.
    hints->completeAction(10, false);  // index 0 is, but not in bulk
    EXPECT_EQ(analytics->events.size(), 1u);
    // One event from action 14 and one each from 12 and 10. The repeated call added none.
    EXPECT_EQ(progressEvents, 3);

    eng::log::Capture log;
    // An id of -1 only leaves a line in the log and changes no progress.
    hints->completeAction(-1, true);
    EXPECT_TRUE(log.contains("Hintmanager.completeAction--1"));
    EXPECT_EQ(progressEvents, 3);
}

TEST_F(Hints, AnActionCompletesItselfWhenItsStateReachesOneOfItsValues) {
    std::string error;
    // The added lines come after action 15 and so belong to it, at list index 5. A state can be
    // given by name or by number: workshopLamp is state 6, and the second line names state 7
    // directly.
    auto d = gh::HintDataNew::parse(std::string(kData) + "when workshopLamp 2\nwhen 7 2,3\n", error);
    ASSERT_NE(d, nullptr) << error;
    ASSERT_EQ(d->hintDataList.back().doneWhen.size(), 2u);
    EXPECT_EQ(d->hintDataList.back().doneWhen[0].state, 6);
    hints->hintSpasesData[1] = d;
    startSpace(1);
    auto& states = *gh::GameStates::Instance;
    states.setGameStateValue(6, 1, true, true);  // not one of its values
    EXPECT_EQ(hints->isActionCompleteList[5], 0);
    // State 6 still has the wrong value, so one matching line is enough and the lines are not all
    // required.
    states.setGameStateValue(7, 2, true, true);  // the second line is enough
    EXPECT_EQ(hints->isActionCompleteList[5], 1);
    EXPECT_EQ(pref("space1scene3ActionCompleteInd5"), 1);
    // A new game forgets it; a value already reached counts when the next hint is asked for.
    hints->deleteProgress(1);
    startSpace(1);
    states.setGameStateValue(6, 2, true, true);
    // The state change above may already have completed the action. Setting the entry back by hand
    // leaves only the stored state value, which findCurrAction must check for itself.
    hints->isActionCompleteList[5] = 0;
    hints->findCurrAction();
    EXPECT_EQ(hints->isActionCompleteList[5], 1);
}

TEST_F(Hints, AnIdNoActionCarriesCompletesTheFirstAction) {
    // No action in kData has the id 99, and the entry that changes is list index 0. This differs
    // from -1, which leaves progress alone.
    hints->completeAction(99, true);
    EXPECT_EQ(hints->isActionCompleteList[0], 1);
}

TEST_F(Hints, TheCurrentActionIsTheFirstUndoneOfTheHerosGroup) {
    heroIn(1);
    hints->findCurrAction();
    EXPECT_EQ(actionIdOfCurrent(), 10);
    // The saved value is the list index 0, not the id 10.
    EXPECT_EQ(pref("space1scene3currAction"), 0);
    heroIn(2);  // behind the picture: that group's action at once
    hints->findCurrAction();
    EXPECT_EQ(actionIdOfCurrent(), 12);
    hints->completeAction(12, true);
    EXPECT_EQ(hints->currAction, -1) << "completing the current action clears it";
    EXPECT_EQ(pref("space1scene3currAction"), -1);
    hints->completeAction(13, true);
    hints->findCurrAction();  // the group is done: the main line
    EXPECT_EQ(actionIdOfCurrent(), 10);
}

// Progress is (done - 2) / (total - 2). With six actions, three done give 1 / 4 = 25 percent and
// all six give 4 / 4 = 100.
TEST_F(Hints, ProgressLeavesOutTheFirstTwo) {
    EXPECT_EQ(hints->getProgressInPercent(), 0.0f);
    hints->completeAction(10, true);
    hints->completeAction(11, true);
    EXPECT_EQ(hints->getProgressInPercent(), 0.0f);
    hints->completeAction(12, true);
    EXPECT_FLOAT_EQ(hints->getProgressInPercent(), 25.0f);
    for (int id : {13, 14, 15}) hints->completeAction(id, true);
    EXPECT_FLOAT_EQ(hints->getProgressInPercent(), 100.0f);

    // Two actions only: nothing to divide by; done is done.
    std::string error;
    // With two actions the divisor would be 2 - 2 = 0, so this case needs an answer of its own.
    hints->hintSpasesData[1] = gh::HintDataNew::parse(
        "group 1 a\naction 1 group 1\nframe 0 0 0 0 0 0 1\naction 2 group 1\nframe 0 0 0 0 0 0 1",
        error);
    gh::GameSettings::currGameSpace = 1;
    // The actions completed above were saved under the same space and indices. Without this,
    // indices 0 and 1 would be read back as done.
    settings().removeProgress(gh::GameSettings::gameSpacesInd::space1);
    startSpace(1);
    EXPECT_EQ(hints->getProgressInPercent(), 0.0f);
    hints->completeAction(1, true);
    hints->completeAction(2, true);
    EXPECT_EQ(hints->getProgressInPercent(), 100.0f);
}

TEST_F(Hints, EachSpaceKeepsItsOwnKeysAndANewGameClearsThem) {
    hints->completeAction(11, true);
    heroIn(1);
    hints->findCurrAction();
    // Both spaces use the same data, so a difference between them can only come from their save
    // keys.
    hints->hintSpasesData[0] = data;
    startSpace(0);
    EXPECT_EQ(hints->isActionCompleteList[1], 0) << "space 0 reads its own keys";
    EXPECT_EQ(hints->currAction, -1);
    startSpace(1);
    EXPECT_EQ(hints->isActionCompleteList[1], 1) << "and survives a restart of its space";
    // Action 10 was still undone when the current action was looked up, so its index 0 was saved
    // and is read back here.
    EXPECT_EQ(hints->currAction, 0);
    hints->deleteProgress(1);
    EXPECT_EQ(pref("space1scene3ActionCompleteInd1"), -99);
    EXPECT_EQ(pref("space1scene3currAction"), -99);
    // Deleting progress removes the saved keys but leaves the list in memory, so a caller that
    // needs a clean list has to start the space again.
    EXPECT_EQ(hints->isActionCompleteList[1], 1) << "memory waits for the next start";
}

// Adds the in-game interface to the hint world, with controls showing and the hero in group 1.
class HintPanel : public Hints {
  protected:
    void SetUp() override {
        Hints::SetUp();
        // The template brings the interface manager into the world, so its instance is read only
        // afterwards.
        ASSERT_NE(eng::instantiate(eng::TemplateRef{"UI/InGameUi"}), nullptr);
        ui = gh::InGameUiManager::Instance.get();
        panel = ui->hintPanel();
        ASSERT_NE(panel, nullptr);
        frames(1);
        ui->showGameControl();
        heroIn(1);
    }
    // An empty reference counts as off. Only the object's own flag is read, so a switched-on child
    // of a hidden parent still counts as on.
    static bool on(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
    std::size_t markers() const {
        std::size_t n = 0;
        // Destroyed markers can still hang below the container until they are removed, so those on
        // their way out are not counted.
        for (eng::Transform* t : panel->markerContainer()->transform().children())
            n += t->gameObject().isDestroying() ? 0 : 1;
        return n;
    }
    gh::InGameUiManager* ui = nullptr;
    gh::showHintPanelScript* panel = nullptr;
};

TEST_F(HintPanel, TheButtonShowsTheFramesOfTheCurrentActionAndClosingGivesControlBack) {
    // With action 10 done, the hint moves on to action 11, whose three frames differ in badge,
    // item and markers.
    hints->completeAction(10, true);
    // Drops the event that completing action 10 has just posted, so that the list below holds only
    // the hint's own.
    analytics->events.clear();
    ui->showGuideOnStartRotate();
    frames(1);
    const gh::StartGameGuide* guide =
        ui->startGameGuideComponent->getComponent<gh::StartGameGuide>();
    ASSERT_TRUE(guide && guide->rotateGuide);
    ui->onPressedHintBtn();
    EXPECT_FALSE(guide->rotateGuide->activeInHierarchy()) << "no guide's hand over the hint";
    EXPECT_EQ(analytics->events, std::vector<std::string>{"Show hint ind=1"});
    EXPECT_FALSE(ui->isInGameControl);
    EXPECT_TRUE(on(ui->backPanelForShowHint));
    // The press takes the controls away at once, but the camera and the frame's contents are
    // checked only after about a second of game time.
    seconds(1.05);
    ASSERT_NE(panel->hintCamera(), nullptr);
    EXPECT_TRUE(panel->hintCamera()->gameObject().activeInHierarchy());
    EXPECT_EQ(panel->frameCount, 3);
    EXPECT_FALSE(on(panel->btnLeftGO));
    EXPECT_TRUE(on(panel->btnRightGO));
    EXPECT_TRUE(on(panel->maskaBadgeGO));
    EXPECT_NE(panel->itemModel(), nullptr);
    // The parent is the box around the item. It has to be hidden along with the model, or an empty
    // box would remain.
    const eng::Transform* itemFrame = panel->itemContainerGO->transform().parent();
    ASSERT_NE(itemFrame, nullptr);
    EXPECT_TRUE(itemFrame->gameObject().activeSelf());
    EXPECT_EQ(markers(), 2u);

    panel->pressedRight();
    frames(1);
    EXPECT_TRUE(on(panel->btnLeftGO) && on(panel->btnRightGO)) << "frame 1 of 3: both arrows";
    EXPECT_TRUE(on(panel->frozeBadgeGO));
    EXPECT_FALSE(on(panel->maskaBadgeGO));
    EXPECT_EQ(panel->itemModel(), nullptr);
    EXPECT_FALSE(itemFrame->gameObject().activeSelf()) << "no empty box where no item is";
    EXPECT_EQ(markers(), 0u);
    // This is the position given in the second frame line of action 11.
    EXPECT_EQ(panel->hintCamera()->transform().position(), eng::Vec3(1, 1, 0));

    panel->pressedCloze();
    // Closing takes time as well, so the controls are checked only after this wait.
    seconds(0.6);
    EXPECT_TRUE(ui->isInGameControl);
    EXPECT_TRUE(guide->rotateGuide->activeInHierarchy()) << "and back with the controls";
    EXPECT_FALSE(on(ui->backPanelForShowHint));
    EXPECT_FALSE(panel->hintCamera()->gameObject().activeInHierarchy());
}

TEST_F(HintPanel, OneFrameHidesBothArrowsAndAFinishedGameShowsNothing) {
    // With 10 and 11 done, the next undone action of group 1 is 14, which has a single frame.
    hints->completeAction(10, true);
    hints->completeAction(11, true);
    ui->onPressedHintBtn();
    seconds(1.05);
    EXPECT_EQ(panel->frameCount, 1);
    EXPECT_FALSE(on(panel->btnLeftGO) || on(panel->btnRightGO));
    panel->pressedCloze();
    seconds(0.6);

    for (int id : {12, 13, 14, 15}) hints->completeAction(id, true);
    // Cleared so that an empty list afterwards proves that the press itself posted nothing.
    analytics->events.clear();
    ui->onPressedHintBtn();
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(ui->isInGameControl) << "no panel when every action is done";
}

TEST_F(Hints, AnAuthoringStandInLeavesNothingInPlay) {
    eng::GameObject* stand = world.createGameObject("hintCameraStand");
    eng::GameObject* child = world.createGameObject("lens");
    child->transform().setParent(&stand->transform());
    stand->addComponent<gh::HintTestScript>();
    // References turn false once their object is destroyed. The raw pointers above must not be
    // used after the frame has run.
    const eng::Ref<eng::GameObject> standRef = stand, childRef = child;
    frames(1);
    EXPECT_FALSE(standRef) << "the stand goes on its first frame";
    EXPECT_FALSE(childRef) << "and takes its children with it";
}

}  // namespace story
