/*
 * Measures what thirty spawned creatures add to a headless frame. The scene is loaded and run
 * until its hero is alive, and frames are timed once without the extra creatures. Then two groups
 * are spawned and left to settle, and the same kind of frame is timed again. The difference of the
 * two medians is the budget figure, so the baseline has to be taken before the first creature is
 * made.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Budget.h"
#include "GameRig.h"
#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/creatures/MnogolikMainScript.h"
#include "game/creatures/MnogolikiyScript.h"
#include "game/interaction/LocationManager.h"

namespace {

// What 30 creatures add to a headless frame of CreatureTest: half of them in the hunter's room
// hunting the hero (sight rays, re-paths, strikes, walks back), half in the hall walking
// between random points out of the hero's sight.
void BM_CreaturesFrame(benchmark::State& state) {
    bench::registerTypesOnce();
    eng::Screen::set(1024, 576);
    eng::Prefs::instance().openMemory();
    eng::Random::seed(7);
    eng::World world;
    bench::addHeadlessSystems(world);
    if (!eng::SceneManager::instance().loadNow("CreatureTest")) {
        state.SkipWithError("CreatureTest could not be loaded");
        return;
    }
    // Waits at most 1200 frames, twenty seconds of game time, and stops as soon as the hero is
    // alive.
    for (int i = 0; i < 60 * 20; ++i) {
        world.frame(1.0 / 60);
        if (gh::LocationManager::Instance && gh::LocationManager::Instance->IsHeroAlive()) break;
    }
    eng::GameObject* hero = eng::GameObject::findWithTag("hero");
    if (!hero) {
        state.SkipWithError("no hero in CreatureTest");
        return;
    }
    // The hero stands in the open in the hunter's room; the scene's own hunter goes home.
    hero->transform().setPosition({0, 0.52f, 3.5f});
    auto frame = [&] { world.frame(1.0 / 60); };
    const double baseline = bench::medianSeconds(frame, 300);

    std::vector<gh::MnogolikiyScript*> hunters, walkers;
    const eng::TemplateRef hunter{"Creatures/Hunter"};
    for (int i = 0; i < 30; ++i) {
        const bool hunting = i < 15;
        // Fifteen hunters stand in a row from x = -4.5 to 4.6, and fifteen walkers in another from
        // x = -4 to 3.7.
        const eng::Vec3 at = hunting ? eng::Vec3(-4.5f + 0.65f * i, 0, 10.5f)
                                     : eng::Vec3(-4 + 0.55f * (i - 15), 0, -14.5f);
        eng::GameObject* go = eng::instantiate(hunter, at, eng::Quat{1, 0, 0, 0});
        auto* m = go ? go->getComponent<gh::MnogolikMainScript>() : nullptr;
        if (!m) {
            state.SkipWithError("Creatures/Hunter could not be made");
            return;
        }
        auto* body = m->Mnogolikiy_ACTIVEGO->getComponent<gh::MnogolikiyScript>();
        body->heroTransform = &hero->transform();
        (hunting ? hunters : walkers).push_back(body);
    }
    int n = 0;
    auto step = [&] {
        // Every 90th step, one and a half seconds of game time, sends the walkers to new points.
        // The count runs on from the settling steps into the timed ones, so the path requests are
        // part of the measured work.
        if (++n % 90 == 0)
            for (gh::MnogolikiyScript* w : walkers) {
                const eng::Vec3 to(eng::Random::range(-4.5f, 4.5f), 0,
                                   eng::Random::range(-15.5f, -8.5f));
                w->navMeshAgent->speed = w->navGoSpeed;
                w->navMeshAgent->setDestination(to);
            }
        world.frame(1.0 / 60);
    };
    for (int i = 0; i < 120; ++i) step();
    int busy = 0;
    for (const gh::MnogolikiyScript* h : hunters)
        if (h->isHuntMode || !h->mayStartHunt || h->isGoNow) ++busy;
    state.counters["hunting"] = busy;
    // Idle hunters would make the share look cheap, so fewer than ten busy ones out of fifteen end
    // the benchmark without a figure.
    if (busy < 10) {
        state.SkipWithError("the hunters are not hunting");
        return;
    }
    for (auto _ : state) step();
    const double with = bench::medianSeconds(step, 600);
    state.counters["frame_ms"] = with * 1e3;
    state.counters["baseline_ms"] = baseline * 1e3;
    // A median of 3.0 ms with the creatures and 2.4 ms without would be recorded as 0.6 ms.
    bench::budget("creatures_30_frame_share", (with - baseline) * 1e3, "ms", 1.0);
}
BENCHMARK(BM_CreaturesFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
