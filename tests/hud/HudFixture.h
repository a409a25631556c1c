/*
 * Gives the HUD tests a running game and short ways to act on it and read it. SetUp() prepares the
 * headless world, startPlay() fills it and stores the pointers that the other helpers use, and
 * giveControl() raises the HUD, so they have to be called in that order. Tests then act through
 * scripted input, button presses or direct calls, and frames() lets the world react before they
 * look. EventLog stands beside this and notes what the game raises through the shared
 * EventManager.
 */
#pragma once

// The play scene's interface in a headless world with every engine system: the managers, a
// location manager, and the UI/InGameUi template, started as the game starts a space.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/core/IOutline.h"
#include "game/hero/FixedJoystick.h"
#include "game/interaction/GameControlScript.h"
#include "game/interaction/LocationManager.h"
#include "game/interaction/MyOutLine.h"
#include "game/interaction/TouchListener.h"
#include "game/inventory/InvInHandScript.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/cellPanelScript.h"
#include "game/inventory/cellScript.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/canvasPanelContainerMainScript.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace hud {

// Records every event raised under the names it is given, in order.
struct EventLog {
    std::vector<std::string> heard;
    // Kept so that the destructor can undo each subscription.
    std::vector<std::string> names;
    EventLog() = default;
    // The listeners are bound to this object's address, so a copy would list names it had never
    // subscribed to.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    // The EventManager outlives a log, and would otherwise call into a destroyed object at the
    // next event.
    ~EventLog() {
        for (const auto& n : names)
            gh::EventManager::StopListening(n, gh::EventListener::bind<&EventLog::on>(this));
    }
    // The flag that comes with an event is ignored; repeated events are stored repeatedly.
    void on(const std::string& n, bool) { heard.push_back(n); }
    void listen(const std::string& name) {
        names.push_back(name);
        gh::EventManager::StartListening(name, gh::EventListener::bind<&EventLog::on>(this));
    }
    std::size_t count(const std::string& n) const {
        return static_cast<std::size_t>(std::count(heard.begin(), heard.end(), n));
    }
};

class HudWorld : public ::testing::Test {
  protected:
    // Runs once before a suite's first test, because the templates and JSON lists built later name
    // their component types.
    static void SetUpTestSuite() { test::registerAllTypes(); }

    void SetUp() override {
        // Touch targets of other test areas may have cleared it.
        gh::IOutline::addTo = [](eng::GameObject& go) -> gh::IOutline* {
            // An outline already on the object is used again, so asking twice does not add a
            // second one.
            if (auto* o = go.getComponent<gh::MyOutLine>()) return o;
            return go.addComponent<gh::MyOutLine>();
        };
        test::startHeadlessGame(world, 0);
    }

    // The override is static and would otherwise carry over into the next test.
    void TearDown() override { eng::Platform::overrideSystemLanguage(std::nullopt); }

    // Managers, space 0 started, a location manager and the interface; one frame run.
    void startPlay(int space = 0) {
        // Comes first, because the next line already uses the GameSettings instance.
        eng::instantiate(eng::TemplateRef{"Managers"});
        gh::GameSettings::Instance->initStatesHintsInventoryOnStartGame(
            static_cast<gh::GameSettings::gameSpacesInd>(space));
        location = world.createGameObject("LocationManager")->addComponent<gh::LocationManager>();
        uiRoot = eng::instantiate(eng::TemplateRef{"UI/InGameUi"});
        ASSERT_NE(uiRoot, nullptr);
        ui = gh::InGameUiManager::Instance.get();
        ASSERT_NE(ui, nullptr);
        // Both are reached through the interface manager, which is why that one is checked before
        // them.
        control = ui->hud();
        panel = ui->cellPanel();
        ASSERT_NE(control, nullptr);
        ASSERT_NE(panel, nullptr);
        frames(1);
    }
    // The HUD up and the hero in control, as the hero's start-up leaves them.
    void giveControl() {
        ui->showGameControl();
        location->setControlModeToHero();
        frames(2);
    }

    // Objects from a JSON list, as a scene file gives them, woken and one frame run.
    std::vector<eng::GameObject*> build(const std::string& json) {
        eng::LoadContext ctx("test");
        std::vector<eng::GameObject*> out;
        {
            // Keeps the new objects from waking until runDeferred() has finished, so references
            // such as "#t" are in place first. The inner block ends the hold before the frame is
            // run.
            eng::World::ActivationHold hold(world);
            out = eng::SceneLoader::build(eng::Json::parse(json), nullptr, ctx);
            ctx.runDeferred();
        }
        // The first loading error becomes the failure message.
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        frames(1);
        return out;
    }
    // A touch target on state `state` whose outline object is itself (with a box renderer).
    gh::TouchListener* target(const std::string& name, int state, const std::string& actions) {
        // The id "t" can be reused because every call builds its own list, and "#t" then means the
        // object being built. With kDoor the list holds three components: renderer, listener and
        // action. With empty actions the comma is left out too and two remain.
        auto objs = build(R"([{"id": "t", "name": ")" + name +
                          R"(", "components": [{"type": "MeshRenderer", "mesh": "box"},
                             {"type": "TouchListener", "actionID": )" +
                          std::to_string(state) + R"(, "listenOutlineObjs": ["#t"]})" +
                          (actions.empty() ? "" : ", " + actions) + "]}]");
        return objs.at(0)->getComponent<gh::TouchListener>();
    }

    void frames(int n) { test::runFrames(world, n); }
    // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame, so 0.4 gives 24 and a
    // product just under a whole number does not lose a frame.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    eng::GameObject* find(const std::string& name) const {
        // Takes a path below the interface's root, such as "CellPanel/Frame/ClozeBtn"; an unknown
        // path gives null.
        eng::Transform* t = uiRoot->transform().find(name);
        return t ? &t->gameObject() : nullptr;
    }
    eng::Button* button(const std::string& path) const {
        eng::GameObject* go = find(path);
        return go ? go->getComponent<eng::Button>() : nullptr;
    }
    static eng::Vec2 centreOf(const eng::GameObject* go) {
        const auto* rt = go->getComponent<eng::RectTransform>();
        // Uses the rectangle's centre and not the object's position, so the pivot does not matter.
        return rt->localToScreen(rt->rect().center());
    }
    // Press and release are both given before a frame runs. The default finger differs from finger
    // 5, which the joystick tests use.
    void tap(eng::Vec2 at, int finger = 3) {
        eng::Input::scripted().press(finger, at);
        eng::Input::scripted().release(finger);
        frames(2);
    }
    // The panels and the crosshair are driven by this one integer, so tests read it in place of
    // the drawn animation.
    static int intPar(const eng::Ref<eng::Animator>& a) { return a->getInteger("intPar"); }
    static bool active(const eng::Ref<eng::GameObject>& r) {
        // An empty reference counts as inactive, and so does an object under a hidden parent.
        return r.get() && r->activeInHierarchy();
    }
    // The label's text when shown, "-" when hidden.
    static std::string label(const eng::Ref<eng::GameObject>& r) {
        // Looks at the label's own flag, not its parents', so labels can be read while the
        // inventory panel is closed.
        if (!r.get() || !r->activeSelf()) return "-";
        return r->getComponentInChildren<eng::Text>(true)->text;
    }
    int state(int i) const { return gh::GameStates::Instance->getGameStateValue(i); }
    gh::InventoryManager& inventory() const { return *gh::InventoryManager::Instance; }
    gh::FixedJoystick& joystick() const { return *control->joystick(); }

    eng::World world;
    // These stay null until startPlay() has run.
    gh::LocationManager* location = nullptr;
    eng::GameObject* uiRoot = nullptr;
    gh::InGameUiManager* ui = nullptr;
    gh::GameControlScript* control = nullptr;
    gh::cellPanelScript* panel = nullptr;
};

}  // namespace hud
