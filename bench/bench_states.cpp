// The cost of one state change as the game sees it: the store saves and announces it, the
// location script hears it, three props bound to it react (a show/hide and a move prop defer
// their work to the end of the frame, an animator prop writes at once), and the touch
// target the crosshair rests on picks its action again.

#include <benchmark/benchmark.h>

#include "Budget.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/CoreTypes.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/interaction/LocationManager.h"
#include "game/interaction/TouchListener.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/LocationScriptBasic.h"

namespace {

struct CountingScript : gh::LocationScriptBasic {
    int heard = 0;
    void gameStateChanged(const std::string&, bool) override { ++heard; }
};

constexpr int kState = 29;  // doorStete8

struct DoorWorld {
    eng::World world;
    gh::TouchListener* target = nullptr;
    CountingScript* script = nullptr;

    DoorWorld() {
        static bool registered = false;
        if (!registered) {
            eng::registerContentCore();
            eng::registerAudioTypes();
            gh::registerGameTypes();
            registered = true;
        }
        eng::Prefs::instance().openMemory();
        auto* m = world.createGameObject("Managers");
        m->addComponent<gh::EventManager>();
        auto* gs = m->addComponent<gh::GameStates>();
        for (const char* p : {"GameStates/space0scene2", "GameStates/space1scene3"}) {
            eng::Asset<gh::GameStatesSpase> a;
            a.ptr = eng::Resources::load<gh::GameStatesSpase>(p);
            gs->gameStateSpasesData.push_back(a);
        }
        m->addComponent<gh::GameSettings>();
        m->addComponent<gh::InventoryManager>();
        gh::GameSettings::Instance->initStatesHintsInventoryOnStartGame(
            gh::GameSettings::gameSpacesInd::space0);
        world.createGameObject("VC_container");
        auto* loc = world.createGameObject("Location");
        script = loc->addComponent<CountingScript>();
        loc->addComponent<gh::LocationManager>()->currLocationScript = script;

        eng::LoadContext ctx("bench");
        eng::World::ActivationHold hold(world);
        const auto objs = eng::SceneLoader::build(eng::Json::parse(R"([
          {"id": "leaf", "name": "leaf"},
          {"id": "door", "name": "door", "components": [
            {"type": "TouchListener", "actionID": 29},
            {"type": "ActionOnTouchChangeState", "currtState": 1, "targetState": 2, "touchListenTypeUseHand": "door"},
            {"type": "ActionOnTouchChangeState", "currtState": 2, "targetState": 1},
            {"type": "ActivePropSkinComponent", "actionID": 29, "targetGO": "#leaf", "stateValue": [
              {"value": 1, "actState": true}, {"value": 2, "actState": false}]},
            {"type": "AnimatorPropSkinComponent", "actionID": 29, "targetGO": "#door", "stateValue": [
              {"value": 1, "animatorState": 1}, {"value": 2, "animatorState": 2}]},
            {"type": "MovePropSkinComponent", "actionIdnew": 29, "targetGO": "#door", "setTempValue": false,
             "stateValue": [{"value": 1, "rot": [0, 0, 0], "needRotate": true, "tweenTime": 0.5},
                            {"value": 2, "rot": [0, 90, 0], "needRotate": true, "tweenTime": 0.5}]}]}])"),
                                                  nullptr, ctx);
        ctx.runDeferred();
        objs[1]->addComponent<eng::Animator>()->setController(eng::AnimatorController::fromJson(
            eng::Json::parse(R"({"parameters": [{"name": "intPar", "type": "int"}],
                                 "states": [{"name": "idle"}]})"),
            "bench"));
        target = objs[1]->getComponent<gh::TouchListener>();
    }
    void startFrames() { world.frame(1.0 / 60); }
};

void BM_StateChangeFull(benchmark::State& state) {
    DoorWorld w;
    w.startFrames();  // the props move to the container, the actions join the target
    int v = 1;
    int shown = 0;
    const auto aimAt = [&](gh::TouchListener::TouchTypeToUI t) { shown += static_cast<int>(t); };
    const auto noPrice = [](float) {};
    // One change, its reactions, and the end of its frame (where the deferred prop work runs).
    auto one = [&] {
        v = 3 - v;
        gh::GameStates::Instance->setGameStateValue(kState, v, true, true);
        w.target->updateTouchObjState(aimAt, noPrice, noPrice);
        w.world.scheduler().runEndOfFrame();
    };
    for (auto _ : state) one();
    benchmark::DoNotOptimize(shown);
    const double s = bench::medianSeconds(one, 400, 50);
    state.counters["median_us"] = s * 1e6;
    bench::budget("state_change_full", s * 1e6, "us", 2.0);
    if (w.script->heard == 0) state.SkipWithError("the location script heard nothing");
}
BENCHMARK(BM_StateChangeFull);

// The same change inside a whole frame of that small scene, for comparison.
void BM_StateChangeWithFrame(benchmark::State& state) {
    DoorWorld w;
    w.startFrames();
    int v = 1;
    for (auto _ : state) {
        v = 3 - v;
        gh::GameStates::Instance->setGameStateValue(kState, v, true, true);
        w.target->updateTouchObjState([](auto) {}, [](float) {}, [](float) {});
        w.world.frame(1.0 / 60);
    }
}
BENCHMARK(BM_StateChangeWithFrame);

}  // namespace
