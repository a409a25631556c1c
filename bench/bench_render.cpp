// Frame cost of the renderer test room in a 1024x576 window on Xvfb with Mesa's software
// renderer (a private Xvfb is started, so the figures do not depend on the desktop), the cost
// of one more camera drawing into a fifth-size texture every frame, and the synthetic house
// (tools/housebench): its frame with 15 portal pairs, with them off, its headless frame, and
// what heap trimming costs it; the static light bake's time and what it costs a frame (none
// budgeted beyond noise). Set LP_NUM_THREADS=2 for the figures on two rasteriser threads.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Budget.h"
#include "engine/app/Modules.h"
#include "engine/content/LoadContext.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StaticLightBake.h"
#include "engine/render/WindowFrontend.h"
#include "game/GameTypes.h"
#include "game/core/GameSettings.h"
#include "game/portals/CameraUtility.h"
#include "game/portals/Portal.h"
#include "game/portals/PortalRaycastToHeroScript.h"
#include "tests/support/PrivateXvfb.h"
#include "tools/housebench/HouseBench.h"

#include <malloc.h>
#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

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

// Median and 95th percentile of per-frame times in seconds.
template <class F>
std::pair<double, double> medianAndP95(F&& f, int frames) {
    std::vector<double> t;
    for (int i = 0; i < frames; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t[std::min(t.size() - 1, t.size() * 95 / 100)]};
}

void BM_RenderTestFrame(benchmark::State& state) {
    Rig& r = Rig::get();
    if (!r.ok()) {
        state.SkipWithError(r.error.c_str());
        bench::budget("render_test_frame_ms", 1e9, "ms", 16.7);
        return;
    }
    r.extra->setEnabled(false);
    for (auto _ : state) r.frame();
    const auto [median, p95] = medianAndP95([&] { r.frame(); }, 240);
    const double ms = median * 1000.0;
    state.counters["median_ms"] = ms;
    state.counters["p95_ms"] = p95 * 1000.0;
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

// ---- the synthetic house

// The house in the current world, the view from a corner room looking at its portal, a
// stand-in for the hero's capsule (the portal screens look for it) and every portal active.
std::vector<gh::Portal*> buildHouse(eng::World& w) {
    static const bool registered = [] {
        eng::registerEngineTypes();
        gh::registerGameTypes();
        return true;
    }();
    (void)registered;
    nlohmann::json objs = housebench::houseObjects(true, 15);
    objs.push_back(
        {{"id", "camera"},
         {"name", "MainCamera"},
         {"tag", "MainCamera"},
         {"position", {0.4, 1.62, -0.4}},
         {"rotation", {4, 190, 0}},
         {"components", nlohmann::json::array({{{"type", "Camera"},
                                                {"fieldOfView", 62},
                                                {"nearClipPlane", 0.05},
                                                {"farClipPlane", 40},
                                                {"backgroundColor", {0.03, 0.036, 0.055}}},
                                               {{"type", "MainCamera"}}})}});
    objs.push_back({{"name", "heroFpsCapsule"},
                    {"layer", "hero"},
                    {"position", {0.4, 1.2, -0.4}},
                    {"components", nlohmann::json::array({{{"type", "CapsuleCollider"},
                                                           {"center", {0, 0.4, 0}},
                                                           {"height", 1.8},
                                                           {"radius", 0.3}}})}});
    eng::LoadContext ctx("HouseBench");
    {
        eng::World::ActivationHold hold(w);
        eng::SceneLoader::build(objs, nullptr, ctx);
        ctx.runDeferred();
    }
    for (const auto& e : ctx.errors()) std::fprintf(stderr, "house: %s\n", e.c_str());
    eng::RenderSettings::ambientLight = {0.045f, 0.05f, 0.07f, 1};
    eng::RenderSettings::fog = true;
    eng::RenderSettings::fogColor = {0.03f, 0.036f, 0.055f, 1};
    eng::RenderSettings::fogStartDistance = 5;
    eng::RenderSettings::fogEndDistance = 24;
    const int folded = eng::RenderSystem::current()->mergeStaticGeometry();
    std::printf("house: %d static renderers merged into others\n", folded);
    std::vector<gh::Portal*> portals(gh::Portal::allPortals().begin(),
                                     gh::Portal::allPortals().end());
    for (gh::Portal* p : portals) p->setActiveState(true);
    return portals;
}

struct House {
    Rig& rig = Rig::get();
    std::vector<gh::Portal*> portals;
    House() {
        if (!rig.ok()) return;
        rig.world.reset();
        rig.world = std::make_unique<eng::World>();
        eng::AppOptions options;
        eng::addEngineSystems(*rig.world, options);
        portals = buildHouse(*rig.world);
        for (int i = 0; i < 60; ++i) rig.frame();
    }
    // The world goes first: the portals' registry was made after the window's rig.
    ~House() {
        if (rig.ok()) rig.world.reset();
    }
    void setPortals(bool on) {
        for (gh::Portal* p : portals) p->setActiveState(on);
    }
    static House& get() {
        static House h;
        return h;
    }
};

void printStats(const char* what) {
    const auto& s = eng::RenderSystem::current()->stats();
    std::printf("%s: passes %d drawcalls %d triangles %zu lights %d\n", what, s.cameraRenders,
                s.drawCalls, s.triangles, s.lights);
    if (std::getenv("HOUSE_DEBUG"))
        for (gh::Portal* p : gh::Portal::allPortals())
            if (p->linkedPortal && p->linkedPortal->screen) {
                auto* v = p->linkedPortal->screen->getComponent<gh::PortalRaycastToHeroScript>();
                std::printf("  %s active %d depth %d linked seen %d in view %d\n",
                            p->name().c_str(), p->isActive, p->lastDepth(),
                            v ? v->VisibleForHero() : -1,
                            gh::CameraUtility::VisibleFromCamera(*p->linkedPortal->screen,
                                                                 *eng::Camera::main()));
            }
}

void BM_HouseFrame(benchmark::State& state) {
    House& h = House::get();
    if (!h.rig.ok()) {
        state.SkipWithError(h.rig.error.c_str());
        bench::budget("house_frame_ms", 1e9, "ms", 16.7);
        bench::budget("house_portals_ratio", 1e9, "x", 1.5);
        return;
    }
    for (auto _ : state) h.rig.frame();
    std::vector<double> with, without, withP95, withoutP95;
    for (int round = 0; round < 6; ++round) {
        h.setPortals(true);
        h.rig.frame();
        auto [m1, p1] = medianAndP95([&] { h.rig.frame(); }, 30);
        with.push_back(m1);
        withP95.push_back(p1);
        h.setPortals(false);
        h.rig.frame();
        auto [m0, p0] = medianAndP95([&] { h.rig.frame(); }, 30);
        without.push_back(m0);
        withoutP95.push_back(p0);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // The same view with the 3D drawn at 70 % of the pixels each way, as the dynamic
    // resolution would choose on a slow device.
    eng::RenderSystem::current()->setRenderScale(0.7f);
    h.rig.frame();
    const auto [scaled, scaledP95] = medianAndP95([&] { h.rig.frame(); }, 60);
    eng::RenderSystem::current()->setRenderScale(1.0f);
    state.counters["with_scale70_ms"] = scaled * 1000.0;
    state.counters["with_scale70_p95_ms"] = scaledP95 * 1000.0;
    std::printf("house: %zu renderers in the scene\n",
                eng::MeshRenderer::enabledRenderers().size());
    h.setPortals(true);
    h.rig.frame();
    printStats("house, portals on");
    h.setPortals(false);
    h.rig.frame();
    printStats("house, portals off");
    h.setPortals(true);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("house: rasteriser threads %s\n", threads ? threads : "default");
    state.counters["with_ms"] = median(with) * 1000.0;
    state.counters["with_p95_ms"] = median(withP95) * 1000.0;
    state.counters["without_ms"] = median(without) * 1000.0;
    state.counters["without_p95_ms"] = median(withoutP95) * 1000.0;
    bench::budget("house_frame_ms", median(with) * 1000.0, "ms", 16.7);
    bench::budget("house_portals_ratio", median(with) / median(without), "x", 1.5);
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMillisecond);

// Heap trimming: glibc hands freed memory back and faults it in again next frame. Measured
// as the process starts (the game's start-up may already have set the thresholds), then with
// trimming and mapping thresholds fixed high.
void BM_HouseHeapTrim(benchmark::State& state) {
    House& h = House::get();
    if (!h.rig.ok()) {
        state.SkipWithError(h.rig.error.c_str());
        return;
    }
    for (auto _ : state) h.rig.frame();
    auto faultsPerFrame = [&](int frames) {
        rusage a{}, b{};
        getrusage(RUSAGE_SELF, &a);
        for (int i = 0; i < frames; ++i) h.rig.frame();
        getrusage(RUSAGE_SELF, &b);
        return static_cast<double>(b.ru_minflt - a.ru_minflt) / frames;
    };
    const double faultsBefore = faultsPerFrame(30);
    const double before = bench::medianSeconds([&] { h.rig.frame(); }, 60);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    h.rig.frame();
    const double faultsAfter = faultsPerFrame(30);
    const double after = bench::medianSeconds([&] { h.rig.frame(); }, 60);
    state.counters["as_started_ms"] = before * 1000.0;
    state.counters["no_trim_ms"] = after * 1000.0;
    state.counters["faults_as_started"] = faultsBefore;
    state.counters["faults_no_trim"] = faultsAfter;
}
BENCHMARK(BM_HouseHeapTrim)->Unit(benchmark::kMillisecond);

// Logic, physics and culling without drawing: the house in a headless world.
void BM_HouseHeadlessFrame(benchmark::State& state) {
    // Renderers and cameras are listed process-wide: the windowed house goes first, so that
    // only the headless one is culled here.
    Rig::get().world.reset();
    const int w = eng::Screen::width(), hgt = eng::Screen::height();
    {
        eng::World world;
        eng::AppOptions options;
        options.headless = true;
        eng::addEngineSystems(world, options);
        buildHouse(world);
        for (int i = 0; i < 30; ++i) world.frame(1.0 / 60.0);
        for (auto _ : state) world.frame(1.0 / 60.0);
        auto [m, p95] = medianAndP95([&] { world.frame(1.0 / 60.0); }, 300);
        state.counters["median_ms"] = m * 1000.0;
        state.counters["p95_ms"] = p95 * 1000.0;
        printStats("house headless");
        bench::budget("house_headless_frame_ms", m * 1000.0, "ms", 1.0);
    }
    eng::Screen::set(w, hgt);
}
BENCHMARK(BM_HouseHeadlessFrame)->Unit(benchmark::kMillisecond);

// ---- the static light bake

void registerGame() {
    static const bool registered = [] {
        eng::registerEngineTypes();
        gh::registerGameTypes();
        return true;
    }();
    (void)registered;
}

// Scene3 in the window with the hero in the hall (its corners, the wardrobe and the candle's
// shadows are baked), baked as the game loads it or left unbaked. Unbaked loads bake on the
// side instead, which times the bake as the build runs it.
struct Scene3View {
    Rig& rig = Rig::get();
    double bakeSeconds = 0;
    bool load(bool baked) {
        registerGame();
        rig.world.reset();
        rig.world = std::make_unique<eng::World>();
        eng::AppOptions options;
        eng::addEngineSystems(*rig.world, options);
        gh::GameSettings::currGameSpace = 1;
        // Each load is a start of the game, and every second start puts the rate prompt over
        // the scene: a player who has answered it, so that every load draws the same picture.
        eng::Prefs::instance().setInt(gh::GameSettings::keyMayAsk, 0);
        eng::Prefs::instance().setFloat("posHeroXspace1scene3", 1.2f);
        eng::Prefs::instance().setFloat("posHeroYspace1scene3", 0.52f);
        eng::Prefs::instance().setFloat("posHeroZspace1scene3", 6.4f);
        if (!baked)
            eng::StaticLightBake::setRecorder([this](eng::Scene& scene) {
                const auto a = std::chrono::steady_clock::now();
                eng::StaticLightBake::Input in = eng::StaticLightBake::gather(scene);
                eng::StaticLightBake::bake(in, {}, 4);
                bakeSeconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
            });
        const bool ok = eng::SceneManager::instance().loadNow("Scene3") != nullptr;
        eng::StaticLightBake::setRecorder(nullptr);
        for (int i = 0; i < 60 && ok; ++i) rig.frame();
        return ok;
    }
};

void BM_LightBakeFrameCost(benchmark::State& state) {
    Scene3View v;
    // The window is what it needs: the benchmarks before may have let go of the rig's world.
    if (!v.rig.window || !v.load(true)) {
        state.SkipWithError(v.rig.error.empty() ? "Scene3 did not load" : v.rig.error.c_str());
        bench::budget("light_bake_frame_ratio", 1e9, "x", 1.05);
        return;
    }
    for (auto _ : state) v.rig.frame();
    // Baked and unbaked in alternating rounds. On a machine others share, a frame's wall time
    // swings by a fifth and more from one load to the next, so the ratio is of the work a frame
    // costs the process (its own and the software renderer's threads' CPU time, the median
    // frame's); rounds take turns at which goes first, so that a drift over the run cancels, and
    // the figure is the median over pairs of rounds of their ratios' geometric mean. Wall times
    // are shown beside it.
    auto cpuSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    std::vector<double> baked, unbaked, ratios, pairs;
    std::size_t trianglesBaked = 0, trianglesUnbaked = 0;
    for (int round = 0; round < 12; ++round) {
        const bool bakedFirst = round % 2 == 0;
        double cpu[2] = {0, 0};
        for (bool b : {bakedFirst, !bakedFirst}) {
            if (!v.load(b)) {
                state.SkipWithError("Scene3 did not load");
                return;
            }
            std::vector<double> work;
            const auto start = std::chrono::steady_clock::now();
            for (int f = 0; f < 60; ++f) {
                const double c = cpuSeconds();
                v.rig.frame();
                work.push_back(cpuSeconds() - c);
            }
            (b ? baked : unbaked)
                .push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                               .count() /
                           60.0);
            std::nth_element(work.begin(), work.begin() + 30, work.end());
            cpu[b ? 0 : 1] = work[30];
            (b ? trianglesBaked : trianglesUnbaked) =
                eng::RenderSystem::current()->stats().triangles;
        }
        ratios.push_back(cpu[0] / cpu[1]);
        if (!bakedFirst) pairs.push_back(std::sqrt(ratios[ratios.size() - 2] * ratios.back()));
    }
    v.rig.world.reset();
    auto median = [](std::vector<double> x) {
        std::sort(x.begin(), x.end());
        return x[x.size() / 2];
    };
    state.counters["baked_ms"] = median(baked) * 1000.0;
    state.counters["unbaked_ms"] = median(unbaked) * 1000.0;
    state.counters["scene3_bake_s"] = v.bakeSeconds;
    std::printf("light bake: Scene3 hall %zu triangles baked, %zu unbaked; bake %.2f s\n",
                trianglesBaked, trianglesUnbaked, v.bakeSeconds);
    bench::budget("light_bake_frame_ratio", median(pairs), "x", 1.05);
    bench::budget("light_bake_scene3_s", v.bakeSeconds, "s", 2.0);
}
BENCHMARK(BM_LightBakeFrameCost)->Unit(benchmark::kMillisecond)->Iterations(30);

// The house's bake on four threads, as the build runs it (headless: nothing is drawn).
void BM_LightBakeHouse(benchmark::State& state) {
    registerGame();
    Rig::get().world.reset();
    double seconds = 0;
    std::size_t texels = 0;
    {
        eng::World world;
        eng::AppOptions options;
        options.headless = true;
        eng::addEngineSystems(world, options);
        gh::GameSettings::currGameSpace = 0;
        eng::StaticLightBake::setRecorder([&](eng::Scene& scene) {
            const auto a = std::chrono::steady_clock::now();
            eng::StaticLightBake::Input in = eng::StaticLightBake::gather(scene);
            const auto r = eng::StaticLightBake::bake(in, {}, 4);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
            texels = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
        });
        const bool ok = eng::SceneManager::instance().loadNow("Scene2") != nullptr;
        eng::StaticLightBake::setRecorder(nullptr);
        if (!ok) {
            state.SkipWithError("Scene2 did not load");
            return;
        }
        for (auto _ : state) world.frame(1.0 / 60.0);
    }
    state.counters["house_bake_s"] = seconds;
    state.counters["map_texels"] = static_cast<double>(texels);
    bench::budget("light_bake_house_s", seconds, "s", 20.0);
}
BENCHMARK(BM_LightBakeHouse)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
