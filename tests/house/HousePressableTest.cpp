// Portals a player presses: the K16 picture's passage and the wardrobes that jump take the hand
// as they take a step in, and only while walking in would carry him. And the spirit figures,
// which leave once their dialogue is told.

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"
#include "game/locations/HouseRoom.h"
#include "game/portals/PortalTriggerScript.h"
#include "game/ui/HintManager.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/MonologPanelScript.h"
#include "house/FromASave.h"

namespace {

enum : int {
    SkafPortal4_1K21 = 70,
    SkafPortal5 = 120,
    SkafPortal3 = 125,
    monolog_29 = 141,
    heroLocationState = 172,
    spirit6 = 178,
    shkafPortal6 = 207,
    devka6 = 259,
    devka10 = 263,
    devka12 = 265,
};

struct PressablePortals : house::FromASave {
    // Monologues shown while `s` seconds pass.
    std::vector<int> told;
    void watch(float s) {
        gh::MonologPanelScript* panel = gh::InGameUiManager::Instance->monologPanel();
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            const int before = panel->showCounter;
            seconds(1.0f / 60);
            if (panel->showCounter != before) told.push_back(panel->currMessageInd);
        }
    }
    static std::string heroRoom() {
        const eng::Vec3 p = gh::HeroMoveController::current->transform().position();
        for (const gh::HouseRoom* r : gh::HouseRoom::all())
            if (r->contains(p)) return r->roomName;
        return "";
    }
    // Stands facing a portal, the crosshair on whatever is in front at eye height.
    std::string standAndAim(float x, float z, float yaw) {
        run("tp " + std::to_string(x) + " 0.52 " + std::to_string(z) + " " + std::to_string(yaw));
        seconds(0.1f);
        const auto io = run("aimed");
        return io.lines.empty() ? "" : io.lines.front();
    }
    static bool hintDone(int id) {
        const gh::HintManager& h = *gh::HintManager::Instance;
        const int i = h.listIndexOf(id);
        return i >= 0 && h.isActionCompleteList[static_cast<std::size_t>(i)] != 0;
    }
    static void forgetHint(int id) {
        gh::HintManager& h = *gh::HintManager::Instance;
        h.isActionCompleteList[static_cast<std::size_t>(h.listIndexOf(id))] = 0;
    }
    static gh::PortalTriggerScript* trigger(const char* name) {
        eng::GameObject* go = eng::GameObject::find(name);
        return go ? go->getComponent<gh::PortalTriggerScript>() : nullptr;
    }
};

constexpr const char* picture = "prohodKartinaK16_ACTIVE_BTN";

}  // namespace

TEST_F(PressablePortals, ThePicturePassageIsPressedAsItIsWalkedIntoAndOnlyWhileOpen) {
    load("houseK14");
    ASSERT_EQ(state(monolog_29), 1);
    ASSERT_EQ(state(heroLocationState), 1);
    gh::PortalTriggerScript* passage = trigger(picture);
    ASSERT_NE(passage, nullptr);

    // Shut (56 = 1) the painting is only a painting: no hand, and a press carries no one.
    EXPECT_NE(standAndAim(10.2f, 30.0f, 270), std::string("aimed ") + picture + " hand");
    passage->pressedMe();
    watch(1.5f);
    EXPECT_EQ(heroRoom(), "K16");
    EXPECT_EQ(state(heroLocationState), 1);

    run("state prohodKartina_K16 2");
    // Open, but the hero is not the player's (a panel or a scripted moment holds him).
    gh::LocationManager::Instance->setControlModeToDisable();
    passage->pressedMe();
    watch(1.5f);
    EXPECT_EQ(heroRoom(), "K16");
    gh::LocationManager::Instance->setControlModeToHero();

    // Open and in hand: the crosshair offers the hand, and the press is a walk through it.
    EXPECT_EQ(standAndAim(10.2f, 30.0f, 270), std::string("aimed ") + picture + " hand");
    run("press hand");
    watch(2.0f);
    EXPECT_EQ(heroRoom(), "K18");
    EXPECT_EQ(state(heroLocationState), 2);
    EXPECT_EQ(state(monolog_29), 2);
    EXPECT_EQ(state(devka10), 2);
    EXPECT_TRUE(hintDone(28));
    EXPECT_EQ(std::count(told.begin(), told.end(), 31), 1);

    // The second time only the place changes: no story, no hint.
    run("state heroLocationState 1");
    run("state devka10 3");
    forgetHint(28);
    told.clear();
    EXPECT_EQ(standAndAim(10.2f, 30.0f, 270), std::string("aimed ") + picture + " hand");
    run("press hand");
    watch(2.0f);
    EXPECT_EQ(heroRoom(), "K18");
    EXPECT_EQ(state(heroLocationState), 2);
    EXPECT_EQ(state(devka10), 3);
    EXPECT_FALSE(hintDone(28));
    EXPECT_EQ(std::count(told.begin(), told.end(), 31), 0);
}

TEST_F(PressablePortals, EachWardrobeThatJumpsTakesTheHandOnlyOnceItsDoorsAreOpen) {
    load("houseK14");
    ASSERT_EQ(state(devka12), 1);
    const struct {
        const char* gate;
        int state;
        float x, z, yaw;  // standing in front of it
        int placeBefore;  // the place the hero is in before
        const char* lands;
        int placeAfter;
    } cases[] = {
        {"SkafPortal5K28", SkafPortal5, 107.5f, 69.0f, 90, 1, "K0", 1},
        {"shkafPortal6", shkafPortal6, -17.8f, -9.0f, 180, 1, "zmCourt", 1},
        {"SkafPortal3_1Trigger_ACTIVE", SkafPortal3, 307.6f, 8.0f, 90, 3, "K9", 1},
        {"SkafPortal4_1Trigger_ACTIVE", SkafPortal4_1K21, 211.6f, 12.0f, 90, 2, "K16", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gate);
        const std::string hand = std::string("aimed ") + c.gate + " hand";
        run("state " + std::to_string(c.state) + " 1");
        run("state heroLocationState " + std::to_string(c.placeBefore));
        seconds(0.1f);
        EXPECT_NE(standAndAim(c.x, c.z, c.yaw), hand) << "its doors are in the way";
        const std::string before = heroRoom();
        gh::PortalTriggerScript* t = trigger(c.gate);
        // Shut, its trigger is off or hidden with its touch target: a press carries no one.
        if (t) t->pressedMe();
        seconds(1.5f);
        EXPECT_EQ(heroRoom(), before);
        EXPECT_EQ(state(heroLocationState), c.placeBefore);

        run("state " + std::to_string(c.state) + " 2");
        seconds(0.2f);
        EXPECT_EQ(standAndAim(c.x, c.z, c.yaw), hand);
        run("press hand");
        seconds(1.5f);
        EXPECT_EQ(heroRoom(), c.lands);
        EXPECT_EQ(state(heroLocationState), c.placeAfter);
    }
    // Wardrobe portal 4's way back from behind the picture also calls dialogue 12, as walking
    // in does.
    EXPECT_EQ(state(devka12), 2);
}

// Told, a spirit's dialogue takes its figure with it: it thins and fades rather than vanishing,
// and a later load finds the place empty at once.
TEST_F(PressablePortals, ASpiritFigureFadesAwayOnceItsDialogueIsToldAndStaysGone) {
    constexpr const char* shape = "spirit6K12_prop/figure/shape";
    load("houseCell");
    run("state doorStete8 2");
    run("state devka6 2");
    seconds(0.2f);
    ASSERT_EQ(state(spirit6), 2);
    run("tp 24.3 0.52 32.7 326");  // in the library, a step from her
    run("aim spirit6K12");
    seconds(0.1f);
    EXPECT_EQ(run("aimed").lines.front(), "aimed spirit6K12 hand");
    run("press hand");
    seconds(1.0f);
    auto panelOpen = [&] {
        const auto io = run("ui");
        return std::find(io.lines.begin(), io.lines.end(), "panel SpiritDialogPanel") !=
               io.lines.end();
    };
    ASSERT_TRUE(panelOpen());
    EXPECT_TRUE(shown(shape)) << "she stays while she speaks";
    for (int i = 0; i < 40 && panelOpen(); ++i) {
        run("click NextClozeBtn");
        seconds(0.3f);
    }
    ASSERT_FALSE(panelOpen());
    EXPECT_EQ(state(devka6), 3);
    EXPECT_FALSE(shown("spirit6K12")) << "nothing left to press";
    EXPECT_TRUE(shown(shape)) << "a fade, not a pop";
    seconds(2.0f);
    EXPECT_FALSE(shown(shape));
    EXPECT_EQ(state(spirit6), 2) << "the fixed logic's state keeps its meaning";

    ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
    seconds(2.0f / 60);
    EXPECT_FALSE(shown(shape)) << "after a load she is simply gone";
    EXPECT_FALSE(shown("spirit6K12"));
}

// The girl leaves as the spirits do once her dialogue is told, whichever figure of her the house
// placed (the west's and the east's), and a load after that finds her gone at once.
TEST_F(PressablePortals, TheGirlFadesAwayOnceHerDialogueIsToldAndStaysGone) {
    struct Case {
        const char *prop, *dialog;
    } cases[] = {{"devka12K16", "devka12"}, {"devka9K14", "devka9"}};
    load("houseCell");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        const std::string figure = std::string(c.prop) + "_prop/figure";
        run(std::string("state ") + c.dialog + " 2");
        seconds(0.1f);
        ASSERT_TRUE(shown(figure.c_str()));
        ASSERT_TRUE(shown(c.prop)) << "pressable while her dialogue waits";
        run(std::string("state ") + c.dialog + " 3");
        EXPECT_FALSE(shown(c.prop)) << "nothing left to press";
        EXPECT_TRUE(shown(figure.c_str())) << "a fade, not a pop";
        seconds(2.0f);
        EXPECT_FALSE(shown(figure.c_str()));
    }
    ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
    seconds(2.0f / 60);
    for (const Case& c : cases)
        EXPECT_FALSE(shown((std::string(c.prop) + "_prop/figure").c_str())) << c.prop;
}
