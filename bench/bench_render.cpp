// Frame cost of the renderer test room in a 1024x576 window on Xvfb with Mesa's software
// renderer (a private Xvfb is started, so the figures do not depend on the desktop), and the
// cost of one more camera drawing into a fifth-size texture every frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Budget.h"
#include "engine/app/Modules.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/PrivateXvfb.h"
#include "engine/render/WindowFrontend.h"


namespace {

// The game's own set-up, minus the command line: window, systems, the RenderTest scene.
struct Rig {
    test::PrivateXvfb xvfb;
    std::filesystem::path dir;
    std::unique_ptr<eng::WindowFrontend> window;
    std::unique_ptr<eng::World> world;
    std::string error;
    eng::Camera* extra = nullptr;

    Rig() {
        dir = std::filesystem::temp_directory_path() /
              ("gh-bench-render-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("MESA_SHADER_CACHE_DIR", (dir / "mesa").c_str(), 1);
        if (!xvfb.start(error)) return;
        eng::Prefs::instance().openFile(dir / "prefs.sqlite");
        eng::registerEngineTypes();
        eng::AppOptions options;  // 1024x576, GL 3.3, vsync as the game has it
        window = std::make_unique<eng::WindowFrontend>();
        if (!window->open(options, error)) return;
        world = std::make_unique<eng::World>();
        eng::addEngineSystems(*world, options);
        if (!eng::SceneManager::instance().loadNow("RenderTest")) {
            error = "the RenderTest scene did not load";
            world.reset();
            return;
        }
        // The portal view texture: a fifth of the screen, drawn every frame.
        const eng::Camera* main = eng::Camera::main();
        auto* go = world->createGameObject("extraCamera");
        go->transform().setPositionAndRotation(main->transform().position(),
                                               main->transform().rotation());
        extra = go->addComponent<eng::Camera>();
        extra->depth = -2;
        extra->nearClipPlane = main->nearClipPlane;
        extra->farClipPlane = main->farClipPlane;
        extra->targetTexture = std::make_shared<eng::RenderTexture>(eng::Screen::width() / 5,
                                                                    eng::Screen::height() / 5);
        extra->setEnabled(false);
        for (int i = 0; i < 60; ++i) frame();  // shaders compiled, caches warm
    }
    ~Rig() {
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
    static Rig& get() {
        static Rig r;
        return r;
    }
};

void BM_RenderTestFrame(benchmark::State& state) {
    Rig& r = Rig::get();
    if (!r.ok()) {
        state.SkipWithError(r.error.c_str());
        bench::budget("render_test_frame_ms", 1e9, "ms", 16.7);
        return;
    }
    r.extra->setEnabled(false);
    for (auto _ : state) r.frame();
    const double ms = bench::medianSeconds([&] { r.frame(); }, 240) * 1000.0;
    state.counters["median_ms"] = ms;
    bench::budget("render_test_frame_ms", ms, "ms", 16.7);
}
BENCHMARK(BM_RenderTestFrame)->Unit(benchmark::kMillisecond);

void BM_RenderTestExtraCamera(benchmark::State& state) {
    Rig& r = Rig::get();
    if (!r.ok()) {
        state.SkipWithError(r.error.c_str());
        bench::budget("render_extra_camera_ratio", 1e9, "x", 1.25);
        return;
    }
    r.extra->setEnabled(true);
    for (auto _ : state) r.frame();
    // With and without the camera in alternating rounds, so that a busy machine weighs on
    // both alike.
    std::vector<double> with, without;
    for (int round = 0; round < 8; ++round) {
        r.extra->setEnabled(true);
        r.frame();
        with.push_back(bench::medianSeconds([&] { r.frame(); }, 30));
        r.extra->setEnabled(false);
        r.frame();
        without.push_back(bench::medianSeconds([&] { r.frame(); }, 30));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ratio = median(with) / median(without);
    state.counters["with_ms"] = median(with) * 1000.0;
    state.counters["without_ms"] = median(without) * 1000.0;
    bench::budget("render_extra_camera_ratio", ratio, "x", 1.25);
}
BENCHMARK(BM_RenderTestExtraCamera)->Unit(benchmark::kMillisecond);

}  // namespace
