#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Budget.h"
#include "GameRig.h"
#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/puzzles/CanvasPanelBasic.h"
#include "game/ui/InGameUiManager.h"

namespace {

bool startRoom(eng::World& world) {
    bench::registerTypesOnce();
    eng::Screen::set(1024, 576);
    eng::Prefs::instance().openMemory();
    bench::addHeadlessSystems(world);
    if (!eng::SceneManager::instance().loadNow("PuzzleTest")) return false;
    for (int i = 0; i < 120; ++i) world.frame(1.0 / 60);
    return gh::InGameUiManager::Instance.get() != nullptr;
}

// Opening a panel as a touch target does: the template made under the panel frame and its
// first frame, where it lays out its wheels, tiles, blocks or coins; the slowest panel counts.
void BM_PuzzlePanelOpen(benchmark::State& state) {
    eng::World world;
    if (!startRoom(world)) {
        state.SkipWithError("PuzzleTest could not be loaded");
        return;
    }
    gh::InGameUiManager* ui = gh::InGameUiManager::Instance.get();
    double worst = 0;
    std::string worstName;
    for (const auto& f : std::filesystem::directory_iterator(eng::ContentPaths::content() /
                                                             "resources" / "Puzzles")) {
        const std::string name = f.path().stem().string();
        if (name == "LockOpen" || name == "MenuGetEnergy") continue;
        const eng::TemplateRef t{"Puzzles/" + name};
        auto open = [&] {
            eng::GameObject* p = ui->createCanvasPanel(t);
            world.frame(1.0 / 60);
            if (p) eng::World::current().destroyImmediate(p);
            ui->onHideCanvasPanel();
        };
        open();  // the template read once, as a second opening finds it
        const double s = bench::medianSeconds(open, 9);
        state.counters[name + "_ms"] = s * 1e3;
        if (s > worst) worst = s, worstName = name;
    }
    for (auto _ : state) benchmark::DoNotOptimize(worst);
    bench::budget("puzzle_panel_open_worst_ms (" + worstName + ")", worst * 1e3, "ms", 50.0);
}
BENCHMARK(BM_PuzzlePanelOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

// One headless frame of the puzzle room with the unblock panel open and a finger dragging a
// block to and fro.
void BM_UnblockDragFrame(benchmark::State& state) {
    eng::World world;
    if (!startRoom(world)) {
        state.SkipWithError("PuzzleTest could not be loaded");
        return;
    }
    eng::GameObject* go = gh::InGameUiManager::Instance->createCanvasPanel(
        eng::TemplateRef{"Puzzles/UnblockMiniGame"});
    world.frame(1.0 / 60);
    auto* p = go ? go->getComponent<gh::CanvasPanelBasic>() : nullptr;
    const auto at = p ? p->elementPoint(1) : std::nullopt;  // level 0's long vertical block
    if (!at) {
        state.SkipWithError("no unblock panel");
        return;
    }
    auto* root = p->getComponent<eng::RectTransform>();
    auto& in = eng::Input::scripted();
    in.press(3, root->localToScreen(*at));
    world.frame(1.0 / 60);
    int frame = 0;
    auto step = [&] {
        const float t = static_cast<float>(frame++ % 60) / 60.0f;
        in.move(3, root->localToScreen(*at + eng::Vec2(0, -78.0f * 2 * (t < 0.5f ? t : 1 - t))));
        world.frame(1.0 / 60);
    };
    for (auto _ : state) step();
    const double median = bench::medianSeconds(step, 600);
    state.counters["median_ms"] = median * 1e3;
    bench::budget("unblock_drag_frame", median * 1e3, "ms", 1.0);
    in.release(3);
}
BENCHMARK(BM_UnblockDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
