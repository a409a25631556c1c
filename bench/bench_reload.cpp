// Loading the same scene again and again in one process: each load's frame should cost what the
// first one's did. Prints per load the median frame's process CPU time (own and rasteriser
// threads), the main thread's share, what the renderer drew and how many objects live. A fresh
// world per load is a fresh start of the game, and every second start shows the rate prompt
// over the scene (31 objects, a full-screen dim): the player here has answered it.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Budget.h"
#include "GameRig.h"
#include "engine/app/Modules.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCell.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowFrontend.h"
#include "game/GameTypes.h"
#include "game/core/GameSettings.h"
#include "game/menus/PanelRateScript.h"
#include "tests/support/PrivateXvfb.h"

namespace {

// Whole seconds and nanoseconds are joined in one double, so 2 s and 500000000 ns give 2.5. The
// result only has meaning as a difference between two readings of the same clock.
double clockSeconds(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The X server and window shared by the windowed runs of both benchmarks. A null `window` means
// the setup failed, with the reason left in `error`, so users test it before drawing a frame.
struct Window {
    test::PrivateXvfb xvfb;
    std::filesystem::path dir;
    std::unique_ptr<eng::WindowFrontend> window;
    std::string error;
    Window() {
        // The process id keeps runs at the same time apart: process 4321 works in
        // gh-bench-reload-4321.
        dir = std::filesystem::temp_directory_path() /
              ("gh-bench-reload-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // Both variables are set before the window opens, because Mesa reads them while the GL
        // context is being created. With software rendering the drawing is done by CPU threads and
        // so counts in the process CPU time.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("MESA_SHADER_CACHE_DIR", (dir / "mesa").c_str(), 1);
        eng::Prefs::instance().openFile(dir / "prefs.sqlite");
        bench::registerTypesOnce();
        if (!xvfb.start(error)) return;
        eng::AppOptions options;
        window = std::make_unique<eng::WindowFrontend>();
        if (!window->open(options, error)) window.reset();
    }
    ~Window() {
        // The window goes while its X server still runs, and the prefs are closed before the
        // directory holding their file is removed. The error_code overload keeps a failed removal
        // from throwing out of the destructor.
        window.reset();
        eng::Prefs::instance().close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Built on the first call and kept until the process exits. Headless runs never call this, so
    // they start no X server.
    static Window& get() {
        static Window w;
        return w;
    }
};

// The two times are medians over the timed frames; the counts are taken once after them.
// `drawCalls` and `triangles` stay 0 when there is no current render system.
struct LoadFigures {
    double processMs = 0, mainMs = 0;
    int drawCalls = 0;
    std::size_t triangles = 0;
    std::size_t objects = 0, components = 0, renderers = 0, lights = 0, cells = 0, cameras = 0;
};

// Called right before each load of Scene3, so every load finds the same stored position whatever
// earlier frames saved. The space number set here matches the "space1" in the keys.
void placeHero() {
    gh::GameSettings::currGameSpace = 1;
    eng::Prefs::instance().setFloat("posHeroXspace1scene3", 1.2f);
    eng::Prefs::instance().setFloat("posHeroYspace1scene3", 0.52f);
    eng::Prefs::instance().setFloat("posHeroZspace1scene3", 6.4f);
}

// Runs 60 frames untimed to let the scene settle, then times 60 more. A null `win` means headless:
// no events are pumped and nothing is presented.
LoadFigures measure(eng::World& world, Window* win) {
    auto frame = [&] {
        if (win) win->window->pumpEvents();
        world.frame(1.0 / 60.0);
        if (win) win->window->present();
    };
    for (int i = 0; i < 60; ++i) frame();
    std::vector<double> proc, main;
    for (int f = 0; f < 60; ++f) {
        // The process clock adds up the CPU time of all threads, the thread clock only that of the
        // calling one. A frame with 9 ms process and 4 ms main thread time spent 5 ms on other
        // threads.
        const double p = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double m = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
        frame();
        proc.push_back(clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - p);
        main.push_back(clockSeconds(CLOCK_THREAD_CPUTIME_ID) - m);
    }
    std::sort(proc.begin(), proc.end());
    std::sort(main.begin(), main.end());
    LoadFigures r;
    // Index 30 of 60 sorted samples is the upper of the two middle ones, so a few slow frames do
    // not move the figure.
    r.processMs = proc[30] * 1000.0;
    r.mainMs = main[30] * 1000.0;
    if (auto* rs = eng::RenderSystem::current()) {
        r.drawCalls = rs->stats().drawCalls;
        r.triangles = rs->stats().triangles;
    }
    r.objects = world.objects().size();
    r.components = world.componentCount();
    r.renderers = eng::MeshRenderer::enabledRenderers().size();
    r.lights = eng::Light::enabledLights().size();
    r.cells = eng::RenderCell::enabledCells().size();
    r.cameras = eng::Camera::allCameras().size();
    return r;
}

void report(const char* what, int load, const LoadFigures& f) {
    std::printf(
        "%s load %d: process %.2f ms, main thread %.2f ms, %d draw calls, %zu triangles; "
        "%zu objects, %zu in frame list, %zu renderers, %zu lights, %zu cells, %zu cameras\n",
        what, load, f.processMs, f.mainMs, f.drawCalls, f.triangles, f.objects, f.components,
        f.renderers, f.lights, f.cells, f.cameras);
}

// Every load should leave as many live objects and per-frame components as the first: a spread
// means something survives a scene change or piles up.
void budgetSpread(const std::string& name, const std::vector<LoadFigures>& loads) {
    // The counts are unsigned, so the smaller is taken from the larger; 5 - 7 would wrap to a huge
    // number.
    auto gap = [](std::size_t a, std::size_t b) {
        return static_cast<double>(a > b ? a - b : b - a);
    };
    double spread = 0;
    // Each load is compared with the first, not with its neighbours: object counts of 500, 503 and
    // 498 give a spread of 3. Render cells are printed by `report` but not compared here.
    for (const LoadFigures& f : loads) {
        const LoadFigures& first = loads.front();
        spread = std::max({spread, gap(f.objects, first.objects),
                           gap(f.components, first.components), gap(f.renderers, first.renderers),
                           gap(f.lights, first.lights), gap(f.cameras, first.cameras)});
    }
    bench::budget(name, spread, "objects", 0);
}

// A fresh world per load, as the light bake benchmark does it.
void BM_ReloadFreshWorld(benchmark::State& state) {
    const bool headless = state.range(0) != 0;
    const std::string budgetName =
        headless ? "reload_fresh_headless_spread" : "reload_fresh_window_spread";
    Window* win = headless ? nullptr : &Window::get();
    if (win && !win->window) {
        state.SkipWithError(win->error.c_str());
        // A failed run still reports under its budget name, with a value far above the limit of 0.
        bench::budget(budgetName, 1e9, "objects", 0);
        return;
    }
    // Written after `Window::get()`, whose constructor opens the prefs file on first use, so in a
    // windowed run the value lands in that file.
    eng::Prefs::instance().setInt(gh::GameSettings::keyMayAsk, 0);
    bench::registerTypesOnce();
    // The library needs its loop to run, but the timing it takes here is of nothing; the figures
    // come from `measure` below.
    for (auto _ : state) {
    }
    std::vector<LoadFigures> loads;
    for (int load = 0; load < 6; ++load) {
        // Declared inside the loop, so each world is destroyed before the next one is made.
        eng::World world;
        eng::AppOptions options;
        options.headless = headless;
        eng::addEngineSystems(world, options);
        placeHero();
        if (!eng::SceneManager::instance().loadNow("Scene3")) {
            state.SkipWithError("Scene3 did not load");
            bench::budget(budgetName, 1e9, "objects", 0);
            return;
        }
        const LoadFigures f = measure(world, win);
        std::printf("rate prompt %s; ", gh::PanelRateScript::Instance ? "shown" : "not shown");
        report(headless ? "fresh world, headless" : "fresh world, window", load, f);
        loads.push_back(f);
    }
    budgetSpread(budgetName, loads);
}
// Argument 0 is the windowed run and 1 the headless one. One iteration is enough because the
// function makes its six loads itself.
BENCHMARK(BM_ReloadFreshWorld)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// One world, menu and Scene3 in turns, as a player goes menu, house, menu, house.
void BM_ReloadSameWorld(benchmark::State& state) {
    const bool headless = state.range(0) != 0;
    const std::string budgetName =
        headless ? "reload_same_headless_spread" : "reload_same_window_spread";
    Window* win = headless ? nullptr : &Window::get();
    if (win && !win->window) {
        state.SkipWithError(win->error.c_str());
        bench::budget(budgetName, 1e9, "objects", 0);
        return;
    }
    bench::registerTypesOnce();
    // Declared outside the loop, so whatever outlives a scene change adds up. One object left
    // behind per round would put the sixth load 5 above the first.
    eng::World world;
    eng::AppOptions options;
    options.headless = headless;
    eng::addEngineSystems(world, options);
    for (auto _ : state) {
    }
    std::vector<LoadFigures> loads;
    for (int load = 0; load < 6; ++load) {
        if (!eng::SceneManager::instance().loadNow("sceneMain")) {
            state.SkipWithError("sceneMain did not load");
            bench::budget(budgetName, 1e9, "objects", 0);
            return;
        }
        // The menu runs for ten frames, so the next load replaces a scene that has been running,
        // not one just loaded.
        for (int i = 0; i < 10; ++i) world.frame(1.0 / 60.0);
        placeHero();
        if (!eng::SceneManager::instance().loadNow("Scene3")) {
            state.SkipWithError("Scene3 did not load");
            bench::budget(budgetName, 1e9, "objects", 0);
            return;
        }
        // Only the Scene3 half of each round is measured; the menu's counts would differ and spoil
        // the comparison.
        loads.push_back(measure(world, win));
        report(headless ? "same world, headless" : "same world, window", load, loads.back());
    }
    budgetSpread(budgetName, loads);
}
BENCHMARK(BM_ReloadSameWorld)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
