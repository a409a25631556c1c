// Room 23's guards and the finale, played in the running house from the saves that stand
// before them: the knight strikes for the magnet until the skeleton has its coins; the four
// faceless ones take their crystals, the girl's last dialogue calls the dementor, the freezing
// ball ends it and the white faceless one, pressed, goes.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/energy/EnergyManager.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"
#include "game/inventory/InventoryManager.h"
#include "game/menus/MenuMain.h"
#include "game/ui/GeneralUIManager.h"
#include "house/FromASave.h"
#include "support/GameWorld.h"

namespace {

enum : int { bezlikFinish1 = 34, monolog64 = 155, portalK0 = 134, devka22 = 275 };
enum : int { red = 16, blue = 17, yellow = 18, green = 19 };

struct FinaleInTheHouse : house::FromASave {
    void SetUp() override { load("finale"); }
    // The player takes `item` from the inventory to the hand and gives it to figure `n`.
    void give(int item, int n) {
        hold(item);
        run("touch bezlikFinish" + std::to_string(n) + "Touch hand");
    }
    bool panelShown(const std::string& panel) {
        const auto io = run("ui");
        return std::find(io.lines.begin(), io.lines.end(), "panel " + panel) != io.lines.end();
    }
};

}  // namespace

TEST_F(FinaleInTheHouse, TheCrystalsTheDialogueTheDementorAndTheWhiteFacelessOne) {
    run("tp 15 0.52 6 0");  // among the four, before the dais
    EXPECT_EQ(state(monolog64), 2) << "all four wait by the portal: monologue 64";

    run("tp 15 0.52 9 0");
    seconds(1.5f);
    EXPECT_FALSE(panelShown("SpiritDialogPanel")) << "no last dialogue before the crystals";
    run("tp 15 0.52 2 0");

    // A wrong crystal is held, then given back, and serves elsewhere.
    give(red, 1);
    EXPECT_EQ(state(bezlikFinish1), 3);
    EXPECT_FALSE(inv().isItemInInventory(red));
    seconds(4.0f);
    run("touch bezlikFinish1Touch hand");
    seconds(2.5f);
    EXPECT_EQ(state(bezlikFinish1), 2);
    EXPECT_TRUE(inv().isItemInInventory(red));
    seconds(2.0f);  // the figure lowers its empty hands before it takes again

    give(yellow, 1);
    give(blue, 2);
    give(red, 3);
    EXPECT_EQ(state(portalK0), 1) << "three of four";
    give(green, 4);
    EXPECT_EQ(state(portalK0), 2) << "yellow, blue, red, green";

    run("tp 15 0.52 9 0");
    seconds(1.5f);
    ASSERT_TRUE(panelShown("SpiritDialogPanel")) << "the girl's last dialogue";
    EXPECT_EQ(state(devka22), 2);
    for (int i = 0; i < 60 && panelShown("SpiritDialogPanel"); ++i) {
        const auto io = run("ui");
        if (std::any_of(io.lines.begin(), io.lines.end(),
                        [](auto& l) { return l.rfind("button NextClozeBtn ", 0) == 0; }))
            run("click NextClozeBtn");
        seconds(0.35f);
    }
    EXPECT_EQ(state(devka22), 3);
    seconds(1.1f);
    EXPECT_EQ(state(portalK0), 3);
    EXPECT_TRUE(shown("DementorDevkaFinal"));
    seconds(3.5f);
    EXPECT_FALSE(shown("DementorDevkaFinal"));
    EXPECT_TRUE(shown("BezlikBelGO"));
    EXPECT_TRUE(shown("dementorBezlikBel"));

    EXPECT_FALSE(shown("bezlikBelTouch")) << "nothing to press under its dementor";

    // The hero woke facing the dais: the freezing ball ends the dementor.
    run("magic use froze");
    run("aim dementorBezlikBel");
    run("magic fire");
    seconds(2.0f);
    EXPECT_EQ(state(portalK0), 4);
    EXPECT_TRUE(shown("dementorBezlikBelLed"));
    EXPECT_FALSE(shown("dementorBezlikBel"));

    seconds(3.5f);
    EXPECT_TRUE(shown("bezlikBelTouch"));
    EXPECT_FALSE(shown("finalPortal/volume")) << "the portal still shut";
    run("touch bezlikBelTouch hand");
    seconds(8.0f);
    EXPECT_EQ(state(portalK0), 5);
    EXPECT_FALSE(shown("BezlikBelGO"));
    EXPECT_TRUE(shown("finalPortal/volume")) << "the way into the portal";

    run("tp 15 0.52 9 0");
    seconds(1.5f);
    EXPECT_FALSE(panelShown("SpiritDialogPanel")) << "told once";

    // Into the portal: the game is won, and the panel's button leads to the menu's finale.
    run("tp 15 0.52 12.6 0");
    seconds(0.5f);
    ASSERT_TRUE(panelShown("PanelCongratulate"));
    EXPECT_FALSE(gh::LocationManager::Instance->isControlModeHero()) << "the hero stops";
    run("tp 15 0.52 9 0");
    run("tp 15 0.52 12.6 0");
    seconds(0.5f);
    EXPECT_EQ(gh::GeneralUIManager::Instance->PanelCongContainerGO->transform().children().size(),
              1u)
        << "stepping back into the portal makes no second panel";
    run("click CongToMenuBtn");
    run("waitscene sceneMain");
    ASSERT_EQ(world.activeScene()->name(), "sceneMain");
    EXPECT_TRUE(gh::GeneralUIManager::Instance->IsCompleteGame());
    auto* backdrop = eng::GameObject::find("menuMaun3d")->getComponent<eng::Animator>();
    auto* menu = gh::MenuMain::Instance.get();
    ASSERT_NE(menu, nullptr);
    seconds(0.2f);
    EXPECT_EQ(backdrop->getInteger("intPar"), 2) << "the menu's finale plays first";
    EXPECT_NE(menu->animator->getInteger("intPar"), 1);
    seconds(4.0f);
    EXPECT_EQ(menu->animator->getInteger("intPar"), 1) << "then the menu shows itself";

    // Playing on after the win starts in the hall before the portal, not inside it.
    gh::GameSettings::Instance->setFirstStartToFalse();  // the save's game was played, not new
    run("click PlayBtn0");
    run("waitscene Scene2");
    run("waitcontrol");
    EXPECT_TRUE(gh::LocationManager::Instance->isControlModeHero());
    EXPECT_FALSE(panelShown("PanelCongratulate"));
    ASSERT_NE(gh::HeroMoveController::current.get(), nullptr);
    const eng::Vec3 at = gh::HeroMoveController::current->transform().position();
    EXPECT_LT(at.z, 10.0f) << "before the portal's volume, where he woke";
}

struct K23InTheHouse : FinaleInTheHouse {
    void SetUp() override { load("upperFloor"); }
};

TEST_F(K23InTheHouse, TheKnightGuardsTheMagnetUntilTheSkeletonHasItsCoins) {
    enum : int { monets = 96, magnit = 97, devka13 = 266, devka14 = 267, magnetItem = 27 };
    ASSERT_EQ(state(monets), 1);
    // The skeleton and the locked chest each call the girl's dialogue about them.
    run("touch skeletK23Bones hand");
    EXPECT_EQ(state(devka14), 2);
    EXPECT_EQ(state(devka13), 1);
    run("touch sundukK23 hand");
    EXPECT_EQ(state(devka13), 2);
    EXPECT_EQ(state(devka14), 1);

    const float before = energy();
    run("touch magnitK23 hand");
    seconds(2.0f);
    EXPECT_LT(energy(), before) << "the knight's blow";
    EXPECT_EQ(state(magnit), 1);

    run("state monetsK0K23 3");
    seconds(0.5f);
    run("touch magnitK23 hand");
    seconds(0.5f);
    EXPECT_EQ(state(magnit), 2);
    EXPECT_EQ(state(devka14), 3);
    EXPECT_TRUE(inv().isItemInInventory(magnetItem));
}

struct HallKnightInTheHouse : FinaleInTheHouse {
    void SetUp() override { load("zone1"); }
};

// The press reaches the house before the knight's own bag action: the hand that brings the bag
// is not struck for it.
TEST_F(HallKnightInTheHouse, StrikesAnEmptyHandAndTakesTheBag) {
    enum : int { ricar1State = 230, bag = 30 };
    const float before = energy();
    run("touch ricar1Touch hand");
    seconds(2.0f);
    EXPECT_LT(energy(), before);
    EXPECT_EQ(state(ricar1State), 1);

    const float struck = energy();
    inv().addItemToInventory(bag, 0);
    seconds(0.5f);
    run("inventory press 0");  // the only thing carried
    ASSERT_EQ(inv().InHandItemInd(), bag);
    run("touch ricar1Touch hand");
    seconds(2.0f);
    EXPECT_EQ(energy(), struck);
    EXPECT_EQ(state(ricar1State), 2);
}
