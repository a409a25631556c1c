#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/IAds.h"
#include "game/core/IAnalytics.h"
#include "game/core/IEnergyModel.h"
#include "game/core/Seam.h"
#include "game/menus/MenuGetEnergyScript.h"
#include "game/puzzles/UnblockMiniGameScript.h"
#include "puzzles/PuzzleFixture.h"

namespace puzzles {

using gh::MenuGetEnergyScript;

namespace {
// Sums up what is granted and always reports enough energy, so no test is held up by the cost of
// an action.
struct Energy : eng::Component, gh::IEnergyModel {
    float added = 0;
    bool wantsFrameCalls() const override { return false; }
    void onStartNewGameInit() override {}
    void addEnergy(float c) override { added += c; }
    bool haveEnoughEnergy(gh::decEnergyType) const override { return true; }
    bool decEnergy(gh::decEnergyType) override { return false; }
    float GetEnergyDecCount(gh::decEnergyType) const override { return 0; }
};
// All overloads are flattened into one text, such as "Show_Energy_Game ind=0", so tests can
// compare name, key and value in one go and in order.
struct Analytics : eng::Component, gh::IAnalytics {
    std::vector<std::string> events;
    bool wantsFrameCalls() const override { return false; }
    void postAnalytics(const std::string& e) override { events.push_back(e); }
    void postAnalytics(const std::string& e, const std::string& k, int v) override {
        events.push_back(e + " " + k + "=" + std::to_string(v));
    }
    void postAnalytics(const std::string& e, const std::string& k, const std::string& v) override {
        events.push_back(e + " " + k + "=" + v);
    }
};
// Keeps the completion callback instead of calling it, so the test decides when the ad finishes.
// pending is empty until an ad has been requested.
struct Ads : eng::Component, gh::IAds {
    std::function<void()> pending;
    bool wantsFrameCalls() const override { return false; }
    void showReward_Coins(std::function<void()> done) override { pending = std::move(done); }
    void OnPressedConsennt() override {}
};
}  // namespace

class EnergyMenu : public PuzzleWorld {
  protected:
    // The base set-up comes first, and the services are attached before any menu is made. Ads are
    // not attached here, because only one test needs its own.
    void SetUp() override {
        PuzzleWorld::SetUp();
        eng::GameObject* s = world.createGameObject("services");
        energy = s->addComponent<Energy>();
        analytics = s->addComponent<Analytics>();
        gh::Seam<gh::IEnergyModel>::attach(energy);
        gh::Seam<gh::IAnalytics>::attach(analytics);
    }
    void TearDown() override {
        gh::Seam<gh::IEnergyModel>::detach(energy);
        gh::Seam<gh::IAnalytics>::detach(analytics);
        gh::Seam<gh::IAds>::detach(ads);
    }
    // The menu as a new start of the game makes it.
    MenuGetEnergyScript* makeMenu() {
        // The old menu goes at once, so two menus never exist side by side and the new one can
        // take its level only from what was stored.
        if (menuGO) eng::World::current().destroyImmediate(menuGO);
        menuGO = eng::instantiate(eng::TemplateRef{"Puzzles/MenuGetEnergy"}, &ui->transform());
        frames(1);
        return menuGO ? menuGO->getComponent<MenuGetEnergyScript>() : nullptr;
    }
    // Solves the mini game it has open through the panel's own moves.
    void solveOpenGame(MenuGetEnergyScript* m) {
        // Works only after a game has been opened, since panelGO is what leads to it. The ASSERTs
        // end this helper alone, so callers check the effects themselves.
        auto* g = m->panelGO ? m->panelGO->getComponent<gh::UnblockMiniGameScript>() : nullptr;
        ASSERT_TRUE(g);
        frames(1);
        for (const auto& mv : g->solveMoves()) drag(g, mv.element, mv.offset);
        ASSERT_TRUE(g->isCompleteMiniGame);
    }
    Energy* energy = nullptr;
    Analytics* analytics = nullptr;
    Ads* ads = nullptr;
    eng::GameObject* menuGO = nullptr;
};

TEST_F(EnergyMenu, LevelsRunZeroToTwentyFiveThenFourteenToTwentyFiveAcrossRestarts) {
    auto* m = makeMenu();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->currMiniGameInd, 0);
    m->pressedOnMiniGame();  // the menu itself hidden: the game shows all the same
    EXPECT_EQ(analytics->events.back(), "Show_Energy_Game ind=0");
    // The reference is taken while the game is open, so that it can later show that the object was
    // destroyed.
    eng::Ref<eng::GameObject> game = m->panelGO;
    solveOpenGame(m);
    EXPECT_EQ(eng::Prefs::instance().getInt(MenuGetEnergyScript::levelKey), 1);
    // The event carries the level after the step up, 1, although the game just solved was level 0.
    EXPECT_EQ(analytics->events.back(), "Complete_Energy_Game ind=1");
    seconds(1.9);
    // Together with the next wait this puts the grant between 1.9 and 2.1 s after the solution.
    EXPECT_EQ(energy->added, 0);
    seconds(0.2);
    EXPECT_EQ(energy->added, 50);
    EXPECT_FALSE(game.get()) << "the mini game closed itself";
    EXPECT_TRUE(ui->isInCanvasPanel == false) << "and never told the in-game UI";

    std::vector<int> seen;
    for (int k = 0; k < 40; ++k) {
        m = makeMenu();  // a restart: the counter comes back from the store
        seen.push_back(m->currMiniGameInd);
        // Steps the level without playing; the next makeMenu() must read the new value back.
        m->IncMiniGameInd();
    }
    std::vector<int> want;
    for (int i = 1; i <= 25; ++i) want.push_back(i);  // level 0 was played above
    while (want.size() < 40) want.push_back(14 + static_cast<int>((want.size() - 25) % 12));
    EXPECT_EQ(seen, want);
}

TEST_F(EnergyMenu, AGameStartedElsewhereCallsItsOwnCallbackFirstAndGrantsNothingHere) {
    auto* m = makeMenu();
    ASSERT_TRUE(m);
    std::vector<std::string> order;
    analytics->events.clear();
    // The callback reads the level at the moment it is called, which is how the test sees that it
    // runs before the step from 0 to 1.
    m->ShowGetEnergyMiniGame(eng::Delegate<>::fromFunction(
        [&] { order.push_back("damage panel at " + std::to_string(m->currMiniGameInd)); }, &order));
    solveOpenGame(m);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "damage panel at 0") << "the level moves on after the caller's callback";
    EXPECT_EQ(m->currMiniGameInd, 1);
    // Longer than the roughly 2 s after which the menu's own game pays, so a late grant would be
    // noticed.
    seconds(2.5);
    EXPECT_EQ(energy->added, 0);
}

TEST_F(EnergyMenu, TheAdWayIsDisabledWithoutAdsAndPaysOnlyForAFinishedAd) {
    gh::Seam<gh::IAds>::attach(nullptr);  // the managers' own advertising is taken away first
    auto* m = makeMenu();
    ASSERT_TRUE(m);
    m->show();
    EXPECT_EQ(m->TextEnergyCountMiniGame->text, "+50");
    EXPECT_EQ(m->TextEnergyCountRewardAd->text, "+50");
    EXPECT_FALSE(m->rewardAdButton->interactable);
    // Calls the handler directly, past the disabled button: without ads it must not even record an
    // attempt.
    m->pressedOnRewaedAd();
    EXPECT_TRUE(analytics->events.empty());

    ads = world.createGameObject("ads")->addComponent<Ads>();
    gh::Seam<gh::IAds>::attach(ads);
    // The menu is shown again so that the button's state is checked with ads present.
    m->show();
    EXPECT_TRUE(m->rewardAdButton->interactable);
    m->pressedOnRewaedAd();
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"Reward_Ad_TryShow type=energy"}));
    seconds(1);
    EXPECT_EQ(energy->added, 0) << "an ad not finished pays nothing";
    // Plays the part of the ad service reporting a finished ad. The event is recorded at once,
    // while the energy is checked only after a further 0.6 s.
    ads->pending();
    EXPECT_EQ(analytics->events.back(), "Reward_Ad_Complete type=energy");
    seconds(0.6);
    EXPECT_EQ(energy->added, 50);
}

}  // namespace puzzles
