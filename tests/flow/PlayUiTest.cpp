// The play scene's pieces of this flow: the confirm-exit panel, the start guide, the progress
// label, and scene loads that fail.

#include "engine/anim/Animator.h"
#include "engine/content/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "flow/FlowFixture.h"
#include "game/core/EventManager.h"
#include "game/core/IHintModel.h"
#include "game/core/MyEventsNames.h"
#include "game/core/MySceneManager.h"
#include "game/core/Seam.h"
#include "game/energy/EnergyManager.h"
#include "game/interaction/LocationManager.h"
#include "game/menus/MenuMain.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/MsgMenu.h"
#include "game/ui/ProgressIndicatorScript.h"
#include "game/ui/StartGameGuide.h"
#include "game/ui/areYouSureGoToMenuScript.h"

namespace flow {

namespace {
// A hint model whose only live part is the percentage; the actions are empty because the label
// under test only reads progress.
struct Hints : eng::Component, gh::IHintModel {
    float progress = 0;
    void initStates() override {}
    void deleteProgress(int) override {}
    void completeAction(int, bool) override {}
    float getProgressInPercent() override { return progress; }
};
}  // namespace

// Puts the in-game interface on top of the flow world for each test, without loading a house
// scene.
class PlayUi : public FlowWorld {
  protected:
    // The base must build the world first, since the interface is instantiated into it. Instance
    // is read only after that, and the closing frame lets the new components start.
    void SetUp() override {
        FlowWorld::SetUp();
        ui_ = eng::instantiate(eng::TemplateRef{"UI/InGameUi"});
        ASSERT_NE(ui_, nullptr);
        ui = gh::InGameUiManager::Instance.get();
        frames(1);
    }
    std::size_t askPanels() { return live(ui->inGameAskPanelsContainerGO); }
    // Dereferences without a check, so it may be used only while the in-game interface and its
    // guide component exist.
    gh::StartGameGuide& guide() {
        return *ui->startGameGuideComponent->getComponent<gh::StartGameGuide>();
    }
    eng::GameObject* ui_ = nullptr;
    gh::InGameUiManager* ui = nullptr;
};

TEST_F(PlayUi, NoClosesTheQuestionHalfASecondLaterAndPlayGoesOn) {
    ui->showAreYouSureGoToMenu();
    ui->showAreYouSureGoToMenu();  // the back key and the home button together ask once
    frames(1);
    ASSERT_EQ(askPanels(), 1u);
    // Safe to chain without null checks only because the count of one panel was asserted just
    // before.
    auto* ask =
        child(ui->inGameAskPanelsContainerGO, 0)->getComponent<gh::areYouSureGoToMenuScript>();
    ask->pressedNo();
    ask->pressedYes();  // a second tap while it closes changes nothing
    // The panel has to outlive 0.45 s and be gone by 0.55 s, which brackets the half second from
    // both sides.
    seconds(0.45);
    EXPECT_EQ(askPanels(), 1u);
    seconds(0.1);
    EXPECT_EQ(askPanels(), 0u);
    EXPECT_EQ(general->loadingState(), "loading hidden") << "no way to the menu was taken";
}

TEST_F(PlayUi, YesHidesTheControlsAtOnceAndLoadsTheMenuBehindTheLoadingScreen) {
    ui->showGameControl();
    ui->showAreYouSureGoToMenu();
    frames(1);
    child(ui->inGameAskPanelsContainerGO, 0)
        ->getComponent<gh::areYouSureGoToMenuScript>()
        ->pressedYes();
    seconds(0.45);
    EXPECT_TRUE(ui->isInGameControl) << "the panel closes first";
    // The loading screen comes up near the half-second mark, so the test polls frame by frame
    // instead of fixing the moment. Reaching 10 means it never came.
    int waited = 0;
    while (general->loadingState() == "loading hidden" && ++waited < 10) frames(1);
    EXPECT_LT(waited, 10) << "the loading screen comes up";
    // The scene change may already have removed the interface, so an empty Instance passes as well
    // as one that has left the control state.
    EXPECT_FALSE(gh::InGameUiManager::Instance && gh::InGameUiManager::Instance->isInGameControl);
    // Leaving through the question is not a win; a set flag here would make the menu play the
    // finale.
    EXPECT_FALSE(general->IsCompleteGame());
    seconds(0.5);
    ASSERT_NE(world.activeScene(), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "sceneMain");
    EXPECT_EQ(general->loadingState(), "loading hidden") << "the menu shows at once";
}

TEST_F(PlayUi, EachGuideShowsItsLatestCopyAndAHideWithoutAShowDoesNothing) {
    // Hiding before anything was shown has no copy to remove and must neither fail nor create one.
    ui->hideGuideOnStartMove();
    ui->hideGuideHandToInventory();
    frames(1);
    EXPECT_EQ(live(guide().panelContMoveGO), 0u);
    // Each show adds a copy and remembers only the newest. The count therefore goes 0, 2, then 1
    // after the first hide, and the second hide finds nothing remembered and leaves it at 1.
    ui->showGuideOnStartRotate();
    ui->showGuideOnStartRotate();
    frames(1);
    EXPECT_EQ(live(guide().panelContRotateGO), 2u) << "two shows, two copies";
    ui->hideGuideOnStartRotate();
    frames(1);
    EXPECT_EQ(live(guide().panelContRotateGO), 1u) << "only the last one is remembered";
    ui->hideGuideOnStartRotate();
    frames(1);
    EXPECT_EQ(live(guide().panelContRotateGO), 1u);
}

// Seen when a new game's hero died with the walking guide up: its hand stayed over the
// energy-over panel.
TEST_F(PlayUi, TheGuidesStepAsideWhileTheHeroIsDownAndComeBackWithHim) {
    // No house is loaded, so the location manager is made by hand; it needs a frame before it is
    // told about the hero.
    auto* lm =
        eng::World::current().createGameObject("location")->addComponent<gh::LocationManager>();
    frames(1);
    // Starts from a living hero, so that the false below is a real change of state.
    lm->IsHeroAlive(true);
    ui->showGuideOnStartMove();
    frames(1);
    ASSERT_TRUE(guide().moveGuide);
    lm->IsHeroAlive(false);
    // Checked through the hierarchy, so it holds whether the guide itself or one of its parents is
    // switched off. No frame runs in between: the guide must vanish within the call.
    EXPECT_FALSE(guide().moveGuide->activeInHierarchy());
    ui->startGuideHandToInventory();  // shown while he is down: out of sight too
    frames(1);
    EXPECT_FALSE(guide().handToInventory->activeInHierarchy());
    // Both guides return, including the one first asked for while he was down, so that request was
    // kept and not dropped.
    lm->IsHeroAlive(true);
    EXPECT_TRUE(guide().moveGuide->activeInHierarchy());
    EXPECT_TRUE(guide().handToInventory->activeInHierarchy());
}

TEST_F(PlayUi, TheProgressLabelShowsTheSavedPercentAtOnceAndFollowsItsEvents) {
    auto* hints = world.createGameObject("hints")->addComponent<Hints>();
    // Must come before the label's first frame, because that is when the label reads the saved
    // percentage.
    gh::Seam<gh::IHintModel>::attach(hints);
    // The message box template is borrowed only for a ready text component. Its text is emptied so
    // that whatever appears later was written by the indicator.
    auto* label = eng::instantiate(eng::TemplateRef{"UI/MenuMsg"}, &general->transform());
    auto* text = find(label, "Text")->getComponent<eng::Text>();
    text->setText("");
    auto* p = text->gameObject().addComponent<gh::ProgressIndicatorScript>();
    p->percentText = text;
    // 45 of 118 is 38.14 percent, which the label shows as the whole number 38.
    hints->progress = 45.0f / 118.0f * 100.0f;
    frames(1);
    EXPECT_EQ(text->getText(), "Progress: 38%") << "a continued game shows its percent at once";
    hints->progress = 50;
    EXPECT_EQ(text->getText(), "Progress: 38%") << "unchanged until the progress changes";
    // The handler runs inside the trigger, so the new number is there without a frame.
    gh::EventManager::TriggerEvent(gh::MyEventsNames::PROGRESS_CHANGED, true);
    EXPECT_EQ(text->getText(), "Progress: 50%");
    // The value goes back to 38 while the label is off. Switching it on again must refresh the
    // text by itself, as no further event is sent.
    text->gameObject().setActive(false);
    hints->progress = 45.0f / 118.0f * 100.0f;
    gh::EventManager::TriggerEvent(gh::MyEventsNames::PROGRESS_CHANGED, true);
    text->gameObject().setActive(true);
    EXPECT_EQ(text->getText(), "Progress: 38%") << "a label shown again catches up";
    // Language 0 is Russian. The label must rebuild its text on the language change too, keeping
    // the same number.
    settings().setLang(0);
    EXPECT_EQ(text->getText(), "Прогресс: 38%");
    // Pairs with the attach above, so the seam does not go on pointing at a component that dies
    // with this test's world.
    gh::Seam<gh::IHintModel>::detach(hints);
}

TEST_F(PlayUi, AStubbedEnergyGameNeverCallsItsCompletion) {
    bool called = false;
    // The delegate binds a member function to an object, so a local struct can be the receiver. It
    // has to stay alive through the three seconds below.
    struct Flag {
        bool* b;
        void on() { *b = true; }
    } flag{&called};
    ui->ShowGetEnergyMiniGame(eng::Delegate<>::bind<&Flag::on>(&flag));
    seconds(3);
    EXPECT_FALSE(called);
}

TEST_F(FlowWorld, ALoadThatFailsKeepsTheSceneAndHidesTheLoadingScreen) {
    // The real menu scene is loaded so that there is a current scene to keep and a menu to bring
    // back.
    ASSERT_NE(eng::SceneManager::instance().loadNow("sceneMain"), nullptr);
    frames(2);
    gh::MenuMain* menu = gh::MenuMain::Instance.get();
    ASSERT_NE(menu, nullptr);
    // Hidden on purpose: only then does isShow at the end prove that the failed load showed the
    // menu again.
    menu->hide();
    gh::MySceneManager::Instance->sceneName.clear();
    general->showLoadScene();
    // A scene named in the table that this build does not have.
    gh::MySceneManager::Instance->loadSceneMiniGame(
        gh::MySceneManager::allScenes::minigameEnergy1JumpPlatform);
    frames(5);
    EXPECT_EQ(world.activeScene()->name(), "sceneMain");
    EXPECT_EQ(general->loadingState(), "loading hidden");
    EXPECT_TRUE(menu->isShow) << "the player is not left without a menu";
}

}  // namespace flow

namespace flow {

TEST_F(FlowWorld, AfterAWonGameTheMenuPlaysTheFinaleAndShowsItselfFourSecondsLater) {
    // Has to be set before the scene loads, because the menu chooses between the finale and its
    // usual entrance as it starts.
    general->IsCompleteGame(true);
    ASSERT_NE(eng::SceneManager::instance().loadNow("sceneMain"), nullptr);
    frames(2);
    gh::MenuMain* menu = gh::MenuMain::Instance.get();
    ASSERT_NE(menu, nullptr);
    auto* backdrop = eng::GameObject::find("menuMaun3d")->getComponent<eng::Animator>();
    // The 3d backdrop starts its finale at once with 2, while the menu's own animator must not get
    // 1, its shown state, until the four seconds are over.
    EXPECT_EQ(backdrop->getInteger("intPar"), 2);
    EXPECT_NE(menu->animator->getInteger("intPar"), 1);
    // With the two frames above this is still short of four seconds; the 0.2 s that follow carry
    // it past them.
    seconds(3.9);
    EXPECT_NE(menu->animator->getInteger("intPar"), 1);
    seconds(0.2);
    EXPECT_EQ(menu->animator->getInteger("intPar"), 1);
}

// Does not use the flow fixture, because the stored keys have to be in place before the managers
// are created and look at them.
TEST(Compensation, APreviousEditionsPlayerReadsTheGiftInTheMessageBox) {
    test::registerAllTypes();
    eng::World world;
    test::startHeadlessGame(world, 0);
    // These two keys are what an existing player's storage holds. Written after Managers is
    // instantiated, they would come too late for the start to notice.
    eng::Prefs::instance().setInt("FIRST_START_GAME_KEY", 1);
    eng::Prefs::instance().setInt("KEY_COINS_COUNT", 7);
    eng::instantiate(eng::TemplateRef{"Managers"});
    test::runFrames(world, 3);
    gh::GeneralUIManager* g = gh::GeneralUIManager::Instance.get();
    ASSERT_NE(g, nullptr);
    // Exactly one box: the gift must be announced once, with no other message beside it.
    ASSERT_EQ(g->menuMsgCont->transform().children().size(), 1u);
    auto* box = g->menuMsgCont->transform().children()[0]->gameObject().getComponent<gh::MsgMenu>();
    EXPECT_EQ(
        box->textMsg->getText(),
        "Thank you for playing the previous edition of Grimhallow!\nAs a gift you receive 800 "
        "energy.");
    // Paid into the energy model of the managers, on top of a new player's full energy.
    ASSERT_NE(gh::EnergyManager::Instance.get(), nullptr);
    EXPECT_GE(gh::EnergyManager::Instance->GetCurrEnergy(), 800);
}

}  // namespace flow
