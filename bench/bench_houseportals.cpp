// The house's own portals (Scene2): the rendered frame at 1024x576 on Xvfb's software
// renderer looking at each portal from 2.5 m in its room, with every pair open, against the
// same views with the portals off.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Budget.h"
#include "engine/app/Modules.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/WindowFrontend.h"
#include "game/GameTypes.h"
#include "game/hero/HeroMoveController.h"
#include "game/locations/HouseRoom.h"
#include "game/portals/Portal.h"
#include "tests/support/PrivateXvfb.h"

namespace {

void registerTypes() {
    static bool once = [] {
        eng::registerEngineTypes();
        gh::registerGameTypes();
        return true;
    }();
    (void)once;
}

// A continued game with every portal of the house open.
void seedOpenPortals() {
    auto& p = eng::Prefs::instance();
    p.setFloat("posHeroXspace0scene2", 3.3f);
    p.setFloat("posHeroYspace0scene2", 0.52f);
    p.setFloat("posHeroZspace0scene2", -6.4f);
    for (const char* s : {"SkafPortal1_1K1", "SkafPortal2_1K6", "prohodKartina_K16",
                          "SkafPortal4_1K21", "SkafPortal3"})
        p.setInt(std::string(s) + "space0scene2", 2);
}

gh::HouseRoom* roomOf(const eng::Vec3& p) {
    for (gh::HouseRoom* r : gh::HouseRoom::all())
        if (r->contains(p)) return r;
    return nullptr;
}

void BM_Scene2PortalViews(benchmark::State& state) {
    registerTypes();
    eng::Screen::set(1024, 576);
    test::PrivateXvfb xvfb;
    std::string error;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("gh-bench-houseportals-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("MESA_SHADER_CACHE_DIR", (dir / "mesa").c_str(), 1);
    auto cleanup = [&] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    };
    auto fail = [&](const std::string& why) {
        state.SkipWithError(why.c_str());
        bench::budget("scene2_portal_view_worst", 1e9, "ms", 16.7);
        cleanup();
    };
    if (!xvfb.start(error)) return fail(error);
    eng::Prefs::instance().openFile(dir / "prefs.sqlite");
    seedOpenPortals();
    eng::AppOptions options;
    auto window = std::make_unique<eng::WindowFrontend>();
    if (!window->open(options, error)) return fail(error);
    auto world = std::make_unique<eng::World>();
    eng::addEngineSystems(*world, options);
    if (!eng::SceneManager::instance().loadNow("Scene2")) return fail("Scene2 did not load");
    auto frame = [&] {
        window->pumpEvents();
        world->frame(1.0 / 60.0);
        window->present();
    };
    for (int i = 0; i < 60; ++i) frame();
    gh::HeroMoveController* hero = gh::HeroMoveController::current.get();
    if (!hero) return fail("no hero in Scene2");

    // Where a player stands to look at each portal: 2.5 m before it, in its own room.
    struct View {
        std::string name;
        eng::Vec3 at;
        float yaw;
    };
    std::vector<View> views;
    std::vector<gh::Portal*> portals(gh::Portal::allPortals().begin(),
                                     gh::Portal::allPortals().end());
    for (gh::Portal* p : portals) {
        const eng::Vec3 c = p->transform().position();
        gh::HouseRoom* room = roomOf(c);
        if (!room) continue;
        for (float side : {-1.0f, 1.0f}) {
            eng::Vec3 at = c + p->transform().forward() * (2.5f * side);
            at.y = room->spawnPosition.y;
            if (roomOf(at) != room) continue;
            const eng::Vec3 d = c - at;
            views.push_back({p->name(), at, std::atan2(d.x, d.z) * eng::math::kRad2Deg});
            break;
        }
    }
    if (views.empty()) return fail("no portal in Scene2");
    for (auto _ : state) frame();
    auto measure = [&](const View& v) {
        hero->spawnOnPosition(v.at, eng::math::euler(0, v.yaw, 0));
        for (int i = 0; i < 10; ++i) frame();
        return bench::medianSeconds(frame, 30) * 1000.0;
    };
    for (const View& v : views) measure(v);  // shaders and textures ready before timing
    std::printf("%-30s %8s %8s\n", "portal", "on ms", "off ms");
    double worst = 0, worstRatio = 0;
    for (const View& v : views) {
        for (gh::Portal* p : portals) p->setActiveState(true);
        const double on = measure(v);
        for (gh::Portal* p : portals) p->setActiveState(false);
        const double off = measure(v);
        std::printf("%-30s %8.2f %8.2f\n", v.name.c_str(), on, off);
        worst = std::max(worst, on);
        worstRatio = std::max(worstRatio, on / off);
    }
    state.counters["worst_ms"] = worst;
    bench::budget("scene2_portal_view_worst", worst, "ms", 16.7);
    bench::budget("scene2_portal_view_ratio_worst", worstRatio, "x", 1.5);
    world.reset();
    window.reset();
    eng::Prefs::instance().close();
    cleanup();
}
BENCHMARK(BM_Scene2PortalViews)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
