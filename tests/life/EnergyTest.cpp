// The energy model, its HUD bar and the low-energy feedback, in a headless world with the
// game's managers.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/energy/EnergyManager.h"
#include "game/energy/EnergyViewScript.h"
#include "game/energy/FewHealthDamageScript.h"
#include "game/services/AnalyticsManager.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace {

using gh::EnergyManager;
using D = gh::decEnergyType;
using A = EnergyManager::addEnergyType;

// Gives each test a headless world with the Managers template in it. The types are registered
// once, before any template is built, and EnergyManager::Instance is read only after a frame has
// run. The list of recent events is static and outlives a test, so it is cleared last, which also
// drops events from the start-up.
class Energy : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::registerAllTypes(); }
    void SetUp() override {
        test::startHeadlessGame(world, 0);
        eng::instantiate(eng::TemplateRef{"Managers"});
        test::runFrames(world, 1);
        e = EnergyManager::Instance.get();
        ASSERT_NE(e, nullptr);
        gh::AnalyticsManager::clearRecent();
    }
    void frames(int n) { test::runFrames(world, n); }
    // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame, so 0.2 s is 12 frames
    // even if the product falls just short of 12.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Gives the newest event as text, or an empty string when there is none. A number or a text
    // value is added as "type=2"; an event with neither is its name alone.
    std::string lastEvent() const {
        const auto& r = gh::AnalyticsManager::recent();
        if (r.empty()) return "";
        const auto& ev = r.back();
        std::string s = ev.name;
        if (const int* i = std::get_if<int>(&ev.value))
            s += " " + ev.param + "=" + std::to_string(*i);
        if (const auto* t = std::get_if<std::string>(&ev.value)) s += " " + ev.param + "=" + *t;
        return s;
    }

    eng::World world;
    EnergyManager* e = nullptr;
};

// Each boundary belongs to the lower energy band: 90.5 is still level 0 but 90 is already 1, and
// the same holds at 70, 35 and 15. Energy above 100 stays at level 0.
TEST_F(Energy, LevelsAreExclusiveBelowTheirBoundaries) {
    const std::pair<float, int> cases[] = {{100, 0}, {90.5f, 0}, {90, 1}, {70.5f, 1},
                                           {70, 2},  {35.5f, 2}, {35, 3}, {15.5f, 3},
                                           {15, 4},  {0, 4},     {180, 0}};
    for (const auto& [energy, level] : cases) {
        e->setEnergy(energy);
        EXPECT_EQ(e->energyLevel(), level) << energy;
    }
}

TEST_F(Energy, APriceIsPaidOnlyWithMoreThanItAndNeverGoesBelowZero) {
    e->setEnergy(50);
    // The comparison is strict: exactly 50 does not cover this price, 50.5 does.
    EXPECT_FALSE(e->haveEnoughEnergy(D::freeBezlik));
    e->setEnergy(50.5f);
    EXPECT_TRUE(e->haveEnoughEnergy(D::freeBezlik));
    e->setEnergy(20);
    // decEnergy takes the charge whether or not there is enough, stops at 0 and returns true when
    // nothing is left. In the second case 60 less 25 leaves 35, so it returns false.
    EXPECT_TRUE(e->decEnergy(D::damageDementor));
    EXPECT_EQ(e->GetCurrEnergy(), 0);
    e->setEnergy(60);
    EXPECT_FALSE(e->decEnergy(D::damageMnogolik));
    EXPECT_EQ(e->GetCurrEnergy(), 35);
    // Saved at once under the one shared key.
    EXPECT_EQ(eng::Prefs::instance().getFloat("CURR_ENERGY_KEY"), 35);
}

TEST_F(Energy, RefillsHaveNoCeilingAndANewGameOnlyTopsUp) {
    EXPECT_EQ(e->GetEnergyAddCountInt(A::miniGame), 50);
    EXPECT_EQ(e->GetEnergyAddCountInt(A::rewardAd), 50);
    EXPECT_EQ(e->GetEnergyAddCountInt(A::simple), 25);
    e->setEnergy(80);
    e->addEnergy(A::rewardAd);
    e->addEnergy(A::miniGame);
    // 80 and two refills of 50 make 180, with no cut at 100.
    EXPECT_EQ(e->GetCurrEnergy(), 180);
    e->setEnergy(130);
    // A new game raises the energy to 100 but does not lower it: 130 stays as it is, 40 becomes
    // 100.
    e->onStartNewGameInit();
    EXPECT_EQ(e->GetCurrEnergy(), 130);
    e->setEnergy(40);
    e->onStartNewGameInit();
    EXPECT_EQ(e->GetCurrEnergy(), 100);
}

TEST_F(Energy, TheTemporaryLowModeReadsZeroAndRefusesEveryPrice) {
    e->setEnergy(80);
    e->setTempLowEnergy();
    EXPECT_EQ(e->GetCurrEnergy(), 0);
    EXPECT_EQ(e->energyLevel(), 4);
    EXPECT_FALSE(e->haveEnoughEnergy(D::useMagicMouse));
    e->setCurrEnergyAfterTempLowEnergy();
    EXPECT_EQ(e->GetCurrEnergy(), 80);
    // Not saved: the saved energy is the one before the mode.
    EXPECT_EQ(eng::Prefs::instance().getFloat("CURR_ENERGY_KEY"), 80);
}

// A charge in the mode is taken from the hidden energy, and the return value is judged by that
// too, not by the 0 that is shown. So 100 less 25 gives false, and 75 appears once the mode ends.
// With 20 set inside the mode, the same blow leaves nothing and gives true.
TEST_F(Energy, AChargeInTheTemporaryLowModeCostsItsPriceNotTheWholeEnergy) {
    e->setEnergy(100);
    e->setTempLowEnergy();
    EXPECT_FALSE(e->decEnergy(D::damageKolya)) << "a 25 blow does not kill a hero with 100";
    EXPECT_EQ(e->GetCurrEnergy(), 0) << "still hidden while the mode lasts";
    e->setCurrEnergyAfterTempLowEnergy();
    EXPECT_EQ(e->GetCurrEnergy(), 75);
    e->setTempLowEnergy();
    e->setEnergy(20);
    EXPECT_TRUE(e->decEnergy(D::damageKolya)) << "out of energy for real";
}

TEST_F(Energy, AChargeIsReportedOneFrameLaterUnderItsAnalyticsName) {
    const std::pair<D, const char*> cases[] = {
        {D::openLockPrice2, "ANDROIDBreak_Lock type=2"},
        {D::freeBezlik, "ANDROIDFree_Bezlik"},
        {D::useMagicMaska, "ANDROIDUse_Magic type=maska"},
        {D::decOnDementorTakePerSecond, "ANDROIDDamage type=dementorOnSecond"},
        {D::damageAtronah, "ANDROIDDamage type=atrohah"},
    };
    for (const auto& [type, expected] : cases) {
        // Refilling and clearing on each turn makes the cases independent, and lets the size check
        // below prove that one charge sends one event.
        e->setEnergy(100);
        gh::AnalyticsManager::clearRecent();
        e->decEnergy(type);
        EXPECT_EQ(lastEvent(), "") << expected;
        frames(2);
        EXPECT_EQ(lastEvent(), expected);
        EXPECT_EQ(gh::AnalyticsManager::recent().size(), 1u);
    }
    // killHero is charged like the others but sends no event.
    gh::AnalyticsManager::clearRecent();
    e->decEnergy(D::killHero);
    frames(2);
    EXPECT_TRUE(gh::AnalyticsManager::recent().empty());
}

class EnergyView : public Energy {
  protected:
    // The base set-up must come first, as it starts the world that the canvas is built in. The
    // load context sits outside the inner block so that its errors can still be read after the
    // hold has ended, and the two frames at the end run before a test reads the view.
    void SetUp() override {
        Energy::SetUp();
        eng::LoadContext ctx("test");
        eng::GameObject* canvas = nullptr;
        {
            eng::World::ActivationHold hold(world);
            auto objs = eng::SceneLoader::build(eng::Json::parse(R"([
              {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1024, 576]}],
               "children": [{"template": "Life/EnergyView"}]}])"),
                                                nullptr, ctx);
            ctx.runDeferred();
            canvas = objs.at(0);
        }
        ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
        view = canvas->getComponentInChildren<gh::EnergyViewScript>();
        ASSERT_NE(view, nullptr);
        frames(2);
    }
    std::string text() const { return view->energyText->getText(); }
    gh::EnergyViewScript* view = nullptr;
};

TEST_F(EnergyView, ALossShowsAtOnceWhileTheBarGlidesAndAGainCountsUp) {
    ASSERT_EQ(text(), "100 / 100");
    const float w = view->sliderWidth;
    ASSERT_GT(w, 0);
    e->setEnergy(75);
    EXPECT_EQ(text(), "75 / 100");
    frames(1);
    // The slider stands at 0 when full and at minus its width when empty, so 75 of 100 has its
    // place at a quarter of the width to the left. After one frame it must still be to the right
    // of that.
    EXPECT_GT(view->sliderPos(), -w * 0.25f);  // still gliding
    seconds(2);
    EXPECT_FLOAT_EQ(view->sliderPos(), -w * 0.25f);

    e->setEnergy(25);
    e->addEnergy(50.0f);
    EXPECT_EQ(text(), "25 / 100");
    std::vector<std::string> seen;
    // The gain of 50 is shown at 25 a second, or 5 for each 0.2 s step: the first sample is 30,
    // the fifth 50 and the tenth 75. The drop to 25 before it shows at once, which gives the count
    // its starting value.
    for (int i = 0; i < 10; ++i) {
        seconds(0.2);
        seen.push_back(text());
    }
    EXPECT_EQ(seen.front(), "30 / 100");
    EXPECT_EQ(seen[4], "50 / 100");
    EXPECT_EQ(seen.back(), "75 / 100");
}

TEST_F(EnergyView, ShowsZeroInTheLowModeAndMoreThanAHundredOverAFullBar) {
    e->setTempLowEnergy();
    EXPECT_EQ(text(), "0 / 100");
    EXPECT_FLOAT_EQ(view->tartgetSliderPos, -view->sliderWidth);
    e->setCurrEnergyAfterTempLowEnergy();
    e->setEnergy(135);
    // A gain counts up over time, so the text is read only after a wait. The bar's target stops at
    // 0, its full position, though the text goes on to 135.
    seconds(2.5);
    EXPECT_EQ(text(), "135 / 100");
    EXPECT_FLOAT_EQ(view->tartgetSliderPos, 0);
}

}  // namespace
