#include <benchmark/benchmark.h>

#include "Budget.h"
#include "GameRig.h"
#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/hero/HeroMoveController.h"

namespace {

// One headless frame of the second game space with the hero walking across the yard: the
// physics step, the hand and ground rays, the walking animation and its steps, the HUD and
// the props, as the game runs them.
void BM_Scene3FrameWalking(benchmark::State& state) {
    bench::registerTypesOnce();
    eng::Screen::set(1024, 576);
    eng::Prefs::instance().openMemory();
    // A continued game: control at once, no waking.
    eng::Prefs::instance().setFloat("posHeroXspace1scene3", 0);
    eng::Prefs::instance().setFloat("posHeroYspace1scene3", 0.52f);
    eng::Prefs::instance().setFloat("posHeroZspace1scene3", -5);
    eng::World world;
    bench::addHeadlessSystems(world);
    if (!eng::SceneManager::instance().loadNow("Scene3")) {
        state.SkipWithError("Scene3 could not be loaded");
        return;
    }
    for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);
    gh::HeroMoveController* hero = gh::HeroMoveController::current.get();
    if (!hero) {
        state.SkipWithError("no hero in Scene3");
        return;
    }
    eng::Input::scripted().holdAxis("Vertical", 1);
    int frame = 0;
    // Back to the yard's south before the house wall stops the walk (about 2.5 s).
    auto step = [&] {
        if (++frame % 150 == 0)
            hero->spawnOnPosition(eng::Vec3{0, 0.52f, -5}, eng::Quat{1, 0, 0, 0});
        world.frame(1.0 / 60);
    };
    for (auto _ : state) step();
    const double median = bench::medianSeconds(step, 600);
    state.counters["median_ms"] = median * 1e3;
    bench::budget("scene3_frame_walking", median * 1e3, "ms", 1.0);
    eng::Input::scripted().holdAxis("Vertical", 0);
}
BENCHMARK(BM_Scene3FrameWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
