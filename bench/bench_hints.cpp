// Hints in Scene3 in a 1024x576 window on Xvfb with Mesa's software renderer: the cost of
// asking for a hint up to its first frame on screen (the button's work plus the frame that
// shows frame 0; the panel's authored half-second waits are not work), and the frame cost
// while the hint camera shows.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Budget.h"
#include "GameRig.h"
#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/WindowFrontend.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/ui/HintManager.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/showHintPanelScript.h"
#include "tests/support/PrivateXvfb.h"

namespace {

// The window and the running Scene3 that the three benchmarks here share. The world doubles as the
// sign of success: it stays null, or is reset to null, when a step of the setup fails, and error
// then says which.
struct Rig {
    test::PrivateXvfb xvfb;
    std::filesystem::path dir;
    std::unique_ptr<eng::WindowFrontend> window;
    std::unique_ptr<eng::World> world;
    std::string error;

    Rig() {
        dir =
            std::filesystem::temp_directory_path() / ("gh-bench-hints-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // Both variables must be set before the window opens, because Mesa reads them while it
        // sets up the context. The shader cache lies in the rig's own directory, so a run doesn't
        // profit from shaders that an earlier one compiled.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("MESA_SHADER_CACHE_DIR", (dir / "mesa").c_str(), 1);
        if (!xvfb.start(error)) return;
        eng::Prefs::instance().openFile(dir / "prefs.sqlite");
        // A continued game: control at once, no waking.
        eng::Prefs::instance().setFloat("posHeroXspace1scene3", 0);
        // The position has to be in the store before Scene3 is loaded further down.
        eng::Prefs::instance().setFloat("posHeroYspace1scene3", 0.52f);
        eng::Prefs::instance().setFloat("posHeroZspace1scene3", -3.5f);
        bench::registerTypesOnce();
        eng::AppOptions options;
        window = std::make_unique<eng::WindowFrontend>();
        if (!window->open(options, error)) return;
        world = std::make_unique<eng::World>();
        eng::addEngineSystems(*world, options);
        if (!eng::SceneManager::instance().loadNow("Scene3")) {
            error = "Scene3 did not load";
            world.reset();
            return;
        }
        for (int i = 0; i < 90; ++i) frame();
        if (!gh::InGameUiManager::Instance || !gh::HintManager::Instance) {
            error = "no hint panel or hint manager in Scene3";
            // The scene did load, but without these two the benchmarks would follow null pointers,
            // so ok() has to turn false.
            world.reset();
        }
    }
    ~Rig() {
        // The world goes while its window still exists. The store is closed before its directory
        // is removed.
        world.reset();
        window.reset();
        eng::Prefs::instance().close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool ok() const { return world != nullptr; }
    void frame() {
        window->pumpEvents();
        world->frame(1.0 / 60.0);
        window->present();
    }
    gh::showHintPanelScript* panel() const { return gh::InGameUiManager::Instance->hintPanel(); }
    // The hint's text field is empty until a frame of the hint shows, so any text in it is the
    // sign that the wait is over.
    bool frameShown() const {
        eng::Text* t = panel()->textHint.get();
        return t && !t->getText().empty();
    }
    static Rig& get() {
        // Built at the first call and kept until the process exits, so the window and scene are
        // set up once. A failed setup is kept too, and each benchmark then reports it.
        static Rig r;
        return r;
    }
};

double ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_HintToFirstFrame(benchmark::State& state) {
    Rig& r = Rig::get();
    if (!r.ok()) {
        state.SkipWithError(r.error.c_str());
        // A figure far over the limit makes the whole run fail; without it a rig that can't start
        // would just be missing from the budget lines.
        bench::budget("hint_to_first_frame_ms", 1e9, "ms", 50);
        return;
    }
    std::vector<double> costs;
    for (auto _ : state) {
        auto* ui = gh::InGameUiManager::Instance.get();
        const auto a = std::chrono::steady_clock::now();
        ui->onPressedHintBtn();
        // The cost has two parts: the button's call and the one frame on which the text appears. A
        // 2 ms press, thirty frames of waiting and an 8 ms frame count as 10 ms.
        double cost = ms(std::chrono::steady_clock::now() - a);
        for (int i = 0; i < 120 && !r.frameShown(); ++i) {
            const auto f = std::chrono::steady_clock::now();
            r.frame();
            if (r.frameShown()) cost += ms(std::chrono::steady_clock::now() - f);
        }
        costs.push_back(cost);
        // Closes the hint and gives the panel a second of game time before the next press.
        r.panel()->pressedCloze();
        for (int i = 0; i < 60; ++i) r.frame();
    }
    std::nth_element(costs.begin(), costs.begin() + costs.size() / 2, costs.end());
    const double median = costs[costs.size() / 2];
    state.counters["median_ms"] = median;
    bench::budget("hint_to_first_frame_ms", median, "ms", 50);
}
BENCHMARK(BM_HintToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// For comparison: the same view from the player's camera, no hint.
void BM_Scene3PlayerFrame(benchmark::State& state) {
    Rig& r = Rig::get();
    if (!r.ok()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) r.frame();
    // A counter only, with no budget line: this figure is there to be held against the hint
    // camera's.
    state.counters["median_ms"] = bench::medianSeconds([&] { r.frame(); }, 240) * 1000.0;
}
BENCHMARK(BM_Scene3PlayerFrame)->Unit(benchmark::kMillisecond);

void BM_HintCameraFrame(benchmark::State& state) {
    Rig& r = Rig::get();
    if (!r.ok()) {
        state.SkipWithError(r.error.c_str());
        bench::budget("hint_camera_frame_ms", 1e9, "ms", 16.7);
        return;
    }
    gh::InGameUiManager::Instance->onPressedHintBtn();
    // 90 frames are one and a half seconds of game time, enough to get past the panel's
    // half-second waits before timing starts.
    for (int i = 0; i < 90; ++i) r.frame();
    for (auto _ : state) r.frame();
    const double median = bench::medianSeconds([&] { r.frame(); }, 240) * 1000.0;
    state.counters["median_ms"] = median;
    // 16.7 ms is the length of one frame at 60 frames a second.
    bench::budget("hint_camera_frame_ms", median, "ms", 16.7);
    // The rig is shared and this function may be called again, so it has to leave the hint closed.
    r.panel()->pressedCloze();
    for (int i = 0; i < 60; ++i) r.frame();
}
BENCHMARK(BM_HintCameraFrame)->Unit(benchmark::kMillisecond);

}  // namespace
