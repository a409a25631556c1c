/*
 * Loads the real Scene3 and plays it from the start, checking that the stored preferences decide
 * how it begins. With no saved hero position the waking sequence runs before control is given;
 * with one the hero stands there with control at once, unless the menu asked for a new game. Tests
 * therefore write their preferences first, then call load, which also fetches the hero and
 * location pointers again, and then run two frames to let the start-up finish. The others use a
 * saved position to skip the waking and go straight to the trigger, lamp or pickup.
 */
#include "HeroFixture.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "game/core/GameStates.h"
#include "game/hero/WakeUpAnimScript.h"
#include "game/interaction/GameControlScript.h"
#include "game/inventory/InventoryManager.h"

namespace {

using hero::HeroWorld;

// The second game space's scene as the game starts it: new or continued, the hero's start-up,
// its test trigger, the pass detector's lamp and a pickup.
class Scene3 : public HeroWorld {
  protected:
    // Both pointers belong to the loaded scene, so they are taken anew after each load. A failed
    // ASSERT here returns from this helper alone, not from the calling test.
    void load() {
        ASSERT_TRUE(eng::SceneManager::instance().loadNow("Scene3"));
        hero = gh::HeroMoveController::current.get();
        location = gh::LocationManager::Instance.get();
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(location, nullptr);
    }
    // These keys are also what makes the next load a continued game, so this must come before
    // load().
    void saveHeroAt(eng::Vec3 p) {
        eng::Prefs::instance().setFloat("posHeroXspace1scene3", p.x);
        eng::Prefs::instance().setFloat("posHeroYspace1scene3", p.y);
        eng::Prefs::instance().setFloat("posHeroZspace1scene3", p.z);
    }
    bool waking() const { return eng::GameObject::find("Location/WakeUpOnStart") != nullptr; }
    bool mainCameraShown() const { return eng::Camera::main() == hero->mainCamera.get(); }
    // The sign of `forward` picks the side from which z is approached: 1 walks until z is reached,
    // -1 backs up until it is passed. The 600 frame limit ends the walk if the hero is blocked, so
    // callers check where he ended up.
    void walkTo(float z, float forward) {
        in().holdAxis("Vertical", forward);
        for (int i = 0; i < 600 && (forward > 0 ? pos().z < z : pos().z > z); ++i) frames(1);
        in().holdAxis("Vertical", 0);
        frames(3);
    }
    // Looked up on every call, so the result follows a reload; null if the lamp or its light child
    // is missing.
    eng::GameObject* lampLight() const {
        eng::GameObject* lamp = eng::GameObject::find("House/workshopLamp");
        eng::Transform* t = lamp ? lamp->transform().find("light") : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(Scene3, ANewGameWakesTheHeroAtTheSpawnPointThenGivesControl) {
    // The capture must be open before load(), because the line naming the kind of game is logged
    // during loading.
    eng::log::Capture log;
    load();
    EXPECT_TRUE(log.contains("game space 1: new game"));
    frames(2);
    EXPECT_TRUE(log.contains("initOnStartHero_IEnumerator"));
    EXPECT_TRUE(waking());
    EXPECT_FALSE(location->isControlModeHero());
    EXPECT_FALSE(mainCameraShown()) << "the waking camera is what the player sees";
    EXPECT_NEAR(glm::distance(pos(), eng::Vec3(0, 0.52f, -3.5f)), 0, 0.05f);
    // The waking takes its time: several seconds of lying in the dark before play.
    seconds(4.5);
    EXPECT_TRUE(waking()) << "still waking";
    EXPECT_FALSE(location->isControlModeHero());
    // Counts the frames past the first 4.5 s. At 60 a second, 31 to 179 more frames put the end of
    // the waking between about 5 and 7.5 s, and the limit of 600 stops a waking that never ends.
    int more = 0;
    while (!location->isControlModeHero() && more < 600) {
        frames(1);
        ++more;
    }
    EXPECT_GT(more, 30) << "over well after 4.5 s";
    EXPECT_LT(more, 180) << "and within 7.5 s";
    EXPECT_FALSE(waking());
    EXPECT_TRUE(location->isControlModeHero());
    EXPECT_TRUE(location->IsHeroAlive());
    EXPECT_TRUE(mainCameraShown());
    EXPECT_TRUE(gh::InGameUiManager::Instance->isInGameControl);
    EXPECT_NEAR(pos().z, -3.5f, 0.05f);
}

TEST_F(Scene3, AContinuedGameStartsAtTheSavedPositionWithControlAtOnce) {
    saveHeroAt({1.0f, 0.52f, 7.0f});
    eng::log::Capture log;
    load();
    EXPECT_TRUE(log.contains("game space 1: continued game"));
    frames(2);
    EXPECT_FALSE(log.contains("initOnStartHero_IEnumerator"));
    EXPECT_FALSE(waking());
    EXPECT_TRUE(location->isControlModeHero());
    EXPECT_TRUE(mainCameraShown());
    EXPECT_NEAR(glm::distance(pos(), eng::Vec3(1.0f, 0.52f, 7.0f)), 0, 0.05f);
    EXPECT_NEAR(yaw(), 0, 1e-3) << "a loaded hero faces yaw 0";
}

TEST_F(Scene3, TheMainMenusChoiceWinsOverTheSave) {
    // The menu started a new game of space 1 (its managers survive into the play scene).
    saveHeroAt({2.0f, 0.52f, 8.0f});
    // GameSettings lives among the managers, so they have to exist before its Instance can be
    // used, just as when the player comes from the menu.
    eng::instantiate(eng::TemplateRef{"Managers"});
    gh::GameSettings::Instance->initStatesHintsInventoryOnStartGame(
        gh::GameSettings::gameSpacesInd::space1);
    gh::GameSettings::Instance->isStartNewGame = true;
    load();
    frames(2);
    EXPECT_TRUE(waking());
}

TEST_F(Scene3, TheTestTriggerSaysWhenTheHeroComesAndGoes) {
    saveHeroAt({0, 0.52f, -3.5f});
    load();
    frames(2);
    // Opened after the load, so nothing logged at start-up is counted.
    eng::log::Capture log;
    hero->spawnOnPosition(eng::Vec3{3.5f, 0.52f, -2.5f}, eng::Quat{1, 0, 0, 0});
    frames(3);
    // Exactly one line after three frames inside: entering is reported once, not on each step of
    // the stay.
    EXPECT_EQ(log.count("Мы зашли в тестовый тригер"), 1u);
    EXPECT_EQ(log.count("Мы вышли из тестового тригера"), 0u);
    hero->spawnOnPosition(eng::Vec3{0, 0.52f, -3.5f}, eng::Quat{1, 0, 0, 0});
    frames(3);
    EXPECT_EQ(log.count("Мы вышли из тестового тригера"), 1u);
}

TEST_F(Scene3, WalkingIntoTheWorkshopSwitchesItsLampOnAndWalkingBackOff) {
    saveHeroAt({0, 0.52f, 9.5f});  // in the hall, before the doorway
    load();
    frames(2);
    ASSERT_NE(lampLight(), nullptr);
    EXPECT_FALSE(lampLight()->activeSelf());
    walkTo(13.0f, 1);
    EXPECT_EQ(hero->floorType, 1) << "the workshop's metal floor";
    seconds(1);
    EXPECT_TRUE(lampLight()->activeSelf());
    // Walks backwards, still facing the workshop, so leaving depends on where the hero is and not
    // on where he looks.
    walkTo(10.0f, -1);
    EXPECT_EQ(hero->floorType, 3) << "the hall's wood floor";
    // Switching off gets just 0.2 s, against the full second allowed for coming on.
    seconds(0.2);
    EXPECT_FALSE(lampLight()->activeSelf());
}

TEST_F(Scene3, TheWorkshopLampIsSavedAndALampSavedOnIsLitAtOnceOnLoad) {
    saveHeroAt({0, 0.52f, 9.5f});
    load();
    frames(2);
    walkTo(13.0f, 1);
    seconds(1);
    ASSERT_TRUE(lampLight()->activeSelf());
    // The key holds 2 for a lamp that is on and 1 for one that is off, as the end of this test
    // shows.
    EXPECT_EQ(eng::Prefs::instance().getInt("workshopLampspace1scene3"), 2);

    // Written right before the second load, because walking has been saving the hero's own
    // position under the same keys. The lamp's key is left as the first run stored it.
    saveHeroAt({0, 0.52f, 13.5f});  // the next start, in the workshop
    load();
    frames(2);
    ASSERT_NE(lampLight(), nullptr);
    EXPECT_TRUE(lampLight()->activeSelf()) << "lit on the first frames, no flicker";
    walkTo(10.0f, -1);
    seconds(0.2);
    EXPECT_FALSE(lampLight()->activeSelf());
    EXPECT_EQ(eng::Prefs::instance().getInt("workshopLampspace1scene3"), 1);
}

TEST_F(Scene3, AimingAtAPickupShowsTheHandAndPressingGivesItsItem) {
    saveHeroAt({2.2f, 0.52f, 7.2f});  // before the hall's table
    load();
    frames(2);
    eng::GameObject* box = eng::GameObject::find("boxTorv1");
    ASSERT_NE(box, nullptr);
    const eng::Vec3 eye = hero->mainCamera->transform().position();
    // Yaw is atan2(x, z) because yaw 0 faces +z, and pitch is the negated asin(y) because positive
    // pitch looks down: a direction with y = -0.5 gives 30 degrees.
    const eng::Vec3 d = glm::normalize(box->transform().position() - eye);
    hero->rotateContYGO->transform().setRotation(
        eng::math::euler(0, std::atan2(d.x, d.z) * eng::math::kRad2Deg, 0));
    // This sets a world rotation, so it has to repeat the yaw; with pitch alone the view would
    // swing back to yaw 0.
    hero->rotateContXGO->transform().setRotation(eng::math::euler(
        -std::asin(d.y) * eng::math::kRad2Deg, std::atan2(d.x, d.z) * eng::math::kRad2Deg, 0));
    frames(3);
    gh::GameControlScript* hud = gh::InGameUiManager::Instance->hud();
    EXPECT_EQ(hud->currTouchObjName, "boxTorv1");
    EXPECT_EQ(hud->touchType, gh::TouchListener::TouchTypeToUI::handUI);
    // Two presses with no frame between them: each one must give the item, so cell 0 ends up with
    // item 1 twice.
    hud->pressedHandUIBtnGO();
    hud->pressedHandUIBtnGO();
    EXPECT_EQ(gh::InventoryManager::Instance->cellState[0], 1);
    EXPECT_EQ(gh::InventoryManager::Instance->itemAmount[0], 2)
        << "the pickup gives at every press";
    EXPECT_EQ(eng::Prefs::instance().getInt("space1scene3cellState0"), 1);
}

}  // namespace
