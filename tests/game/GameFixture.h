#pragma once

// A small game world for the game-core tests: the managers of the Managers template, the
// prop container, and stand-ins for the subsystems that meet the game core through seams
// (hints, energy, in-game UI, general UI, remote settings, analytics, hero controller).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/CoreTypes.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/core/IAnalytics.h"
#include "game/core/ICanvasPanel.h"
#include "game/core/IEnergyModel.h"
#include "game/core/IGeneralUi.h"
#include "game/core/IHeroMoveController.h"
#include "game/core/IHintModel.h"
#include "game/core/IInGameUi.h"
#include "game/core/IOutline.h"
#include "game/core/IRemoteSettings.h"
#include "game/core/Seam.h"
#include "game/inventory/InventoryManager.h"
#include "support/Recorder.h"

namespace gt {

// Every call a stand-in receives, in order: "name arg arg".
using Journal = std::vector<std::string>;

// Stands for a canvas panel that finishes when the test says so, by calling complete().
struct FakePanel : eng::Component, gh::ICanvasPanel {
    std::vector<eng::Delegate<>> listeners;
    void addCompleteListener(eng::Delegate<> l) override { listeners.push_back(std::move(l)); }
    // Drops every equal delegate, so one that was added twice goes in a single call; an unknown
    // one changes nothing.
    void removeCompleteListener(const eng::Delegate<>& l) override {
        std::erase_if(listeners, [&](const eng::Delegate<>& x) { return x == l; });
    }
    // Walks a copy, because a listener may add or remove listeners while it runs and that would
    // invalidate the loop. A listener removed by an earlier one is still called in this round.
    void complete() {
        auto copy = listeners;
        for (auto& l : copy) l();
    }
};

struct FakeUi : eng::Component, gh::IInGameUi {
    // Null until makeManagers points it at uiCalls; until then log() drops its entries.
    Journal* j = nullptr;
    std::vector<int> monologs;
    int panelsMade = 0;
    eng::Ref<eng::GameObject> lastPanel;
    void log(const std::string& s) {
        if (j) j->push_back(s);
    }
    void showMonologMsg(int m) override { monologs.push_back(m); }
    // Loads no template: the path only goes into the name of a bare object that carries a
    // FakePanel. Monologues and panels are counted apart and leave no entry in the journal.
    eng::GameObject* createCanvasPanel(const eng::TemplateRef& t) override {
        ++panelsMade;
        auto* go = eng::World::current().createGameObject("panel " + t.path);
        go->addComponent<FakePanel>();
        lastPanel = go;
        return go;
    }
    void setCellAmount(int c, int a) override {
        log("amount " + std::to_string(c) + " " + std::to_string(a));
    }
    void setCellState(int c, int s) override {
        log("cellState " + std::to_string(c) + " " + std::to_string(s));
    }
    void addItemSkinToPanel(int i, int c) override {
        log("skin+ " + std::to_string(i) + " " + std::to_string(c));
    }
    void removeItemSkinFromPanel(int i, int c) override {
        log("skin- " + std::to_string(i) + " " + std::to_string(c));
    }
    // The float is not recorded, so item 5 gives "take 5" whatever its value.
    void showTakeItemAnim(int i, float) override { log("take " + std::to_string(i)); }
    void setInHandImage(int i) override { log("handImage " + std::to_string(i)); }
    void setInHandAmount(int a) override { log("handAmount " + std::to_string(a)); }
    void removeItemFromHand() override { log("handEmpty"); }
};

// Keeps a real balance, so game code that asks for prices or spends energy gets consistent
// answers.
struct FakeEnergy : eng::Component, gh::IEnergyModel {
    float energy = 100;
    int newGameInits = 0;
    std::vector<float> added;
    // Prices belong to the fixture and may be changed by a test. A type without an entry costs 0.
    std::map<gh::decEnergyType, float> prices{{gh::decEnergyType::none, 0},
                                              {gh::decEnergyType::openLockPrice1, 15},
                                              {gh::decEnergyType::openLockPrice2, 25},
                                              {gh::decEnergyType::freeBezlik, 50}};
    float price(gh::decEnergyType t) const {
        auto it = prices.find(t);
        return it == prices.end() ? 0 : it->second;
    }
    void onStartNewGameInit() override { ++newGameInits; }
    // Has no upper limit: adding 50 to the initial 100 gives 150.
    void addEnergy(float c) override {
        added.push_back(c);
        energy += c;
    }
    // The comparison is strict: with exactly 15 energy, openLockPrice1 at 15 is not affordable.
    bool haveEnoughEnergy(gh::decEnergyType t) const override { return energy > price(t); }
    // Returns true when the energy has run out, not when the payment went through, and does not
    // ask haveEnoughEnergy first. From 100, openLockPrice1 leaves 85 and returns false; from 20,
    // openLockPrice2 is clamped to 0 and returns true.
    bool decEnergy(gh::decEnergyType t) override {
        energy = std::max(0.0f, energy - price(t));
        return energy == 0;
    }
    float GetEnergyDecCount(gh::decEnergyType t) const override { return price(t); }
};

struct FakeHints : eng::Component, gh::IHintModel {
    int inits = 0;
    std::vector<int> deleted, completed;
    void initStates() override { ++inits; }
    void deleteProgress(int s) override { deleted.push_back(s); }
    // Only the action number is kept; the flag is dropped.
    void completeAction(int a, bool) override { completed.push_back(a); }
    float progress = 0;
    float getProgressInPercent() override { return progress; }
};

struct FakeGeneralUi : eng::Component, gh::IGeneralUi {
    std::vector<std::string> messages;
    // One row has a text, with a {0} placeholder for the amount; the other rows read as empty.
    std::string uiText(int row) const override {
        return row == gh::GameSettings::compensationTextRow ? "A gift of {0} energy" : "";
    }
    void showMenuMsg(const std::string& t, int, const std::string&, bool) override {
        messages.push_back(t);
    }
};

struct FakeRemote : eng::Component, gh::IRemoteSettings {
    std::vector<std::string> loads;
    std::vector<double> at;
    // Notes the request and its game time under the same index in both vectors, and answers
    // nothing. A test that wants the settings to arrive calls GameSettings::afterServerDataLoaded
    // itself.
    void LoadData(const std::string& url, const std::string& name) override {
        loads.push_back(url + " " + name);
        at.push_back(eng::Time::timeAsDouble());
    }
};

// The three overloads share one list. A value is appended as "event key=value", so the number 5
// and the string "5" leave the same entry.
struct FakeAnalytics : eng::Component, gh::IAnalytics {
    std::vector<std::string> events;
    void postAnalytics(const std::string& e) override { events.push_back(e); }
    void postAnalytics(const std::string& e, const std::string& k, int v) override {
        events.push_back(e + " " + k + "=" + std::to_string(v));
    }
    void postAnalytics(const std::string& e, const std::string& k, const std::string& v) override {
        events.push_back(e + " " + k + "=" + v);
    }
};

// Neither this nor FakeOutline is created by makeManagers; a test that needs one adds it.
struct FakeHero : eng::Component, gh::IHeroMoveController {
    std::vector<std::string> calls;
    void setControlToMouse() override { calls.push_back("mouse"); }
    void setControlToBasic() override { calls.push_back("basic"); }
    void setControlToMouseFast() override { calls.push_back("mouseFast"); }
    void setControlToBasicFast() override { calls.push_back("basicFast"); }
};

struct FakeOutline : eng::Component, gh::IOutline {
    // Static, so outlines on different objects write to one journal; the object name in each entry
    // tells them apart.
    static inline Journal* journal = nullptr;
    void startOutlene() override { add("on"); }
    void endOutLine() override { add("off"); }
    void add(const std::string& s) {
        if (journal) journal->push_back("outline " + gameObject().name + " " + s);
    }
};

// Records every event raised under the names it is given.
struct EventLog {
    std::vector<std::string> heard;
    std::vector<std::string> names;
    EventLog() = default;
    // The listeners are bound to this object's address, so a copy would hold names it never
    // subscribed.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    // The event manager would otherwise keep delegates to a dead object. A log local to a test is
    // destroyed before the fixture's world.
    ~EventLog() {
        for (const auto& n : names)
            gh::EventManager::StopListening(n, gh::EventListener::bind<&EventLog::on>(this));
    }
    void on(const std::string& n, bool flag) { heard.push_back(n + (flag ? " true" : " false")); }
    void listen(const std::string& name) {
        names.push_back(name);
        gh::EventManager::StartListening(name, gh::EventListener::bind<&EventLog::on>(this));
    }
    // Entries look like "name true", so the space ends the name in the prefix test: counting
    // "dpBtn1" skips "dpBtn10 true".
    std::size_t count(const std::string& n) const {
        return static_cast<std::size_t>(
            std::count_if(heard.begin(), heard.end(),
                          [&](const std::string& h) { return h.rfind(n + " ", 0) == 0; }));
    }
};

class GameWorld : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        eng::registerContentCore();
        eng::registerAudioTypes();
        gh::registerGameTypes();
    }

    // Preferences, language, audio pause, resource cache and current space are shared by the whole
    // process, so each test sets them anew instead of inheriting the previous test's values.
    void SetUp() override {
        eng::Prefs::instance().openMemory();
        eng::Platform::overrideSystemLanguage("English");
        eng::AudioListener::setPause(false);
        eng::Resources::clearCache();
        gh::GameSettings::currGameSpace = 0;
        world.requireSystem<eng::SceneManager>();  // runs the background resource loads
    }

    // These are static and outlive the fixture. It runs before the members are destroyed, so no
    // outline can write to a journal that is already gone.
    void TearDown() override {
        eng::Platform::overrideSystemLanguage(std::nullopt);
        gh::IOutline::addTo = nullptr;
        FakeOutline::journal = nullptr;
    }

    // The managers and the stand-ins; `withSettings` false leaves GameSettings out (its
    // creation reads and writes preferences the test may want to prepare first).
    void makeManagers(bool withSettings = true) {
        managers = world.createGameObject("Managers");
        managers->addComponent<gh::EventManager>();
        auto* gs = managers->addComponent<gh::GameStates>();
        for (const char* p : {"GameStates/space0scene2", "GameStates/space1scene3"}) {
            // Path and pointer are both filled in by hand, as no scene file is loaded here to
            // resolve the reference.
            eng::Asset<gh::GameStatesSpase> a;
            a.path = p;
            a.ptr = eng::Resources::load<gh::GameStatesSpase>(p);
            gs->gameStateSpasesData.push_back(a);
        }
        if (withSettings) managers->addComponent<gh::GameSettings>();
        managers->addComponent<gh::InventoryManager>();
        auto* f = world.createGameObject("Stand-ins");
        ui = f->addComponent<FakeUi>();
        // Set before the seams are attached, so no UI call arrives while the journal is still
        // null.
        ui->j = &uiCalls;
        energy = f->addComponent<FakeEnergy>();
        hints = f->addComponent<FakeHints>();
        generalUi = f->addComponent<FakeGeneralUi>();
        remote = f->addComponent<FakeRemote>();
        analytics = f->addComponent<FakeAnalytics>();
        gh::Seam<gh::IInGameUi>::attach(ui);
        gh::Seam<gh::IEnergyModel>::attach(energy);
        gh::Seam<gh::IHintModel>::attach(hints);
        gh::Seam<gh::IGeneralUi>::attach(generalUi);
        gh::Seam<gh::IRemoteSettings>::attach(remote);
        gh::Seam<gh::IAnalytics>::attach(analytics);
        container = world.createGameObject("VC_container");
    }

    // Completes makeManagers(false) once the preferences are prepared; before makeManagers,
    // managers is still null.
    void addSettings() { managers->addComponent<gh::GameSettings>(); }

    // Needs GameSettings, so after makeManagers(false) addSettings must come first. Calling it
    // again continues the space from its saved values.
    void startSpace(int space) {
        gh::GameSettings::Instance->initStatesHintsInventoryOnStartGame(
            static_cast<gh::GameSettings::gameSpacesInd>(space));
    }

    // Builds objects from a JSON list, as a scene file would, and wakes them.
    std::vector<eng::GameObject*> build(const std::string& json) {
        eng::LoadContext ctx("test");
        // Holds the new objects back until runDeferred has resolved references such as "#b1".
        // Woken earlier, a component could find its fields still null.
        eng::World::HeldBatch batch;
        world.pushHold(&batch);
        auto out = eng::SceneLoader::build(eng::Json::parse(json), nullptr, ctx);
        ctx.runDeferred();
        world.popHold();
        // A load error fails the test but does not stop it: the objects built so far are still
        // woken and returned.
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        batch.release();
        return out;
    }

    void frames(int n) { test::runFrames(world, n); }
    // Runs frames for `seconds` of game time.
    void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }

    int state(int i) const { return gh::GameStates::Instance->getGameStateValue(i); }
    void setState(int i, int v) { gh::GameStates::Instance->setGameStateValue(i, v, true, true); }
    eng::Prefs& prefs() { return eng::Prefs::instance(); }

    // Journals first: components may still write to them while the world is torn down.
    Journal uiCalls;
    Journal shown;
    // Members are destroyed in reverse order, so the world goes before the journals declared above
    // it.
    eng::World world;
    // The world owns what these point to. They are null until makeManagers has run.
    eng::GameObject* managers = nullptr;
    eng::GameObject* container = nullptr;
    FakeUi* ui = nullptr;
    FakeEnergy* energy = nullptr;
    FakeHints* hints = nullptr;
    FakeGeneralUi* generalUi = nullptr;
    FakeRemote* remote = nullptr;
    FakeAnalytics* analytics = nullptr;
};

}  // namespace gt
