#include <benchmark/benchmark.h>

#include "Budget.h"
#include "GameRig.h"
#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/energy/EnergyManager.h"
#include "game/interaction/GameControlScript.h"
#include "game/magic/MagicReloadBasic.h"
#include "game/ui/InGameUiManager.h"

namespace {

// One headless frame of the LifeTest room at low energy (edge darkening, breathing and the
// heartbeat) with all four timed magics ticking: the freezing ball and the mouse refilling,
// the mask and the mantle worn and running down.
void BM_LifeTestFrameMagicsAndLowEnergy(benchmark::State& state) {
    bench::registerTypesOnce();
    eng::Screen::set(1024, 576);
    auto& prefs = eng::Prefs::instance();
    prefs.openMemory();
    // A continued game: control at once, no waking.
    prefs.setFloat("posHeroXspace0scene2", 0);
    prefs.setFloat("posHeroYspace0scene2", 0.52f);
    prefs.setFloat("posHeroZspace0scene2", -5);
    prefs.setFloat("CURR_ENERGY_KEY", 12);
    eng::World world;
    bench::addHeadlessSystems(world);
    if (!eng::SceneManager::instance().loadNow("LifeTest")) {
        state.SkipWithError("LifeTest could not be loaded");
        return;
    }
    gh::GameSettings::Instance->currMagicType = gh::GameSettings::MagicType::reloadForTime;
    for (int s : {201, 203, 10, 11}) gh::GameStates::Instance->setGameStateValue(s, 2, true, false);
    for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);
    gh::InGameUiManager* ui = gh::InGameUiManager::Instance.get();
    gh::GameControlScript* hud = ui ? ui->hud() : nullptr;
    gh::MagicReloadBasic* magic = hud ? hud->magicPanel() : nullptr;
    if (!magic || !gh::EnergyManager::Instance || gh::EnergyManager::Instance->energyLevel() != 4) {
        state.SkipWithError("LifeTest has no timed magic panel or is not at low energy");
        return;
    }
    using M = gh::MagicReloadBasic::Magic;
    magic->pressMagic(M::maska);
    magic->pressMagic(M::mantiya);
    int frame = 0;
    // Every 4 s the ball is fired and the mouse form left, so both gauges keep refilling.
    auto step = [&] {
        if (frame++ % 240 == 0) {
            magic->pressMagic(M::froze);
            magic->pressedUseFireMagicBtn();
            magic->pressMagic(M::mouse);
            magic->pressMagic(M::mouse);
        }
        world.frame(1.0 / 60);
    };
    for (auto _ : state) step();
    const double median = bench::medianSeconds(step, 600);
    state.counters["median_ms"] = median * 1e3;
    bench::budget("lifetest_frame_magics_low_energy", median * 1e3, "ms", 1.0);
}
BENCHMARK(BM_LifeTestFrameMagicsAndLowEnergy)->Unit(benchmark::kMicrosecond);

}  // namespace
