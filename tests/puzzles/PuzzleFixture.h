/*
 * Builds a fresh headless world for a puzzle test and gives it the moves a test makes: opening a
 * panel, tapping and dragging its elements, running frames. Input goes through the scripted
 * touches, so a panel meets it while frames run and not inside the call. A test then reads the
 * outcome from the completion count, the playing sounds, the game states and whether control went
 * back to the hero.
 */
#pragma once

// A play view with the managers, a location manager and the in-game interface, in which puzzle
// panels are opened as a touch action opens them.

#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/interaction/LocationManager.h"
#include "game/puzzles/CanvasPanelBasic.h"
#include "game/ui/InGameUiManager.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace puzzles {

class PuzzleWorld : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::registerAllTypes(); }

    // The order matters: the managers must exist before GameSettings::Instance is used, and the
    // interface before its Instance is read. The fixed seed makes a scramble repeatable.
    void SetUp() override {
        test::startHeadlessGame(world, 0);
        eng::Random::seed(7);
        eng::instantiate(eng::TemplateRef{"Managers"});
        gh::GameSettings::Instance->initStatesHintsInventoryOnStartGame(
            gh::GameSettings::gameSpacesInd::space0);
        location = world.createGameObject("LocationManager")->addComponent<gh::LocationManager>();
        ASSERT_NE(eng::instantiate(eng::TemplateRef{"UI/InGameUi"}), nullptr);
        ui = gh::InGameUiManager::Instance.get();
        ASSERT_NE(ui, nullptr);
        frames(1);
        location->setControlModeToHero();
    }

    // Opens the panel template as a touch action does, with a listener that counts.
    template <class T>
    T* open(const std::string& templatePath) {
        eng::GameObject* go = ui->createCanvasPanel(eng::TemplateRef{templatePath});
        EXPECT_NE(go, nullptr) << templatePath;
        if (!go) return nullptr;
        T* p = go->getComponent<T>();
        EXPECT_NE(p, nullptr) << templatePath;
        // The listener goes on before the first frame, so a panel that completes in that frame is
        // still counted. The count runs on over several openings in one test.
        if (p)
            p->addCompleteListener(
                eng::Delegate<>::fromFunction([this] { ++completions; }, &completions));
        frames(1);
        return p;
    }

    void frames(int n) { test::runFrames(world, n); }
    // Sixty frames make a second, rounded to the nearest frame: 0.35 s gives 21.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // A finger on element i of the panel, as the console's own finger plays it.
    void tap(gh::CanvasPanelBasic* p, int i) {
        // A missing element fails the test but leaves only this helper; the calling test runs on.
        auto at = p->elementPoint(i);
        ASSERT_TRUE(at);
        const eng::Vec2 s = p->getComponent<eng::RectTransform>()->localToScreen(*at);
        eng::Input::scripted().press(5, s);
        eng::Input::scripted().release(5);
        frames(2);
    }
    // The offset is in the panel's own units and is taken from where the element stood at the
    // press, in four equal steps of one frame. With lift false the finger stays down and the test
    // must release it.
    void drag(gh::CanvasPanelBasic* p, int i, eng::Vec2 by, int finger = 5, bool lift = true) {
        auto at = p->elementPoint(i);
        ASSERT_TRUE(at);
        auto* root = p->getComponent<eng::RectTransform>();
        eng::Input::scripted().press(finger, root->localToScreen(*at));
        frames(1);
        for (int k = 1; k <= 4; ++k) {
            eng::Input::scripted().move(finger, root->localToScreen(*at + by * (k / 4.0f)));
            frames(1);
        }
        if (lift) {
            eng::Input::scripted().release(finger);
            frames(1);
        }
    }
    // How many copies of sound n play now.
    int playing(int n) const {
        int count = 0;
        // An object already being destroyed still stands in the world's list, so it is left out.
        for (eng::GameObject* go : world.objects())
            if (go->name == "Sound: S" + std::to_string(n) && !go->isDestroying()) ++count;
        return count;
    }
    bool handedBack() const { return !ui->isInCanvasPanel && location->isControlModeHero(); }
    int state(int i) const { return gh::GameStates::Instance->getGameStateValue(i); }

    eng::World world;
    gh::LocationManager* location = nullptr;
    gh::InGameUiManager* ui = nullptr;
    int completions = 0;
};

}  // namespace puzzles
