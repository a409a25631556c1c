// The house's own portals (Scene2, from the walkthrough save): the rendered frame at 1024x576
// on Xvfb's software renderer looking at each portal from 2.5 m in its room, with every pair
// open, against the same views with the portals off.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Budget.h"
#include "HouseWalkthroughRig.h"
#include "engine/render/RenderSystem.h"
#include "game/locations/HouseRoom.h"
#include "game/portals/Portal.h"

namespace {

// Every portal pair of the house open.
void seedOpenPortals(eng::Prefs& p) {
    for (const char* s : {"SkafPortal1_1K1", "SkafPortal2_1K6", "prohodKartina_K16",
                          "SkafPortal4_1K21", "SkafPortal3"})
        p.setInt(std::string(s) + "space0scene2", 2);
}

gh::HouseRoom* roomOf(const eng::Vec3& p) {
    for (gh::HouseRoom* r : gh::HouseRoom::all())
        if (r->contains(p)) return r;
    return nullptr;
}

struct View {
    std::string name;
    eng::Vec3 at;
    float yaw;
    double on = 0, off = 0, onTwo = -1, offTwo = -1;
    int passes = 0, drawsOn = 0, drawsOff = 0;
};

// The same views timed again in a process of its own whose software renderer has two threads,
// as a two-core phone-class machine would give it.
void twoThreadFigures(std::vector<View>& views) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return;
    exe[n] = 0;
    const std::string cmd = std::string("LP_NUM_THREADS=2 GH_BENCH_CHILD=1 '") + exe +
                            "' --benchmark_filter=Scene2PortalViews 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        char name[128];
        double on, off;
        if (std::sscanf(line, "view %127s %lf %lf", name, &on, &off) != 3) continue;
        for (View& v : views)
            if (v.name == name) v.onTwo = on, v.offTwo = off;
    }
    pclose(p);
}

void BM_Scene2PortalViews(benchmark::State& state) {
    auto fail = [&](const std::string& why) {
        state.SkipWithError(why.c_str());
        bench::budget("scene2_portal_view_worst", 1e9, "ms", 16.7);
        bench::budget("scene2_portal_view_ratio_worst", 1e9, "x", 1.5);
    };
    bench::HouseWalkthroughRig rig("houseportals", seedOpenPortals);
    if (!rig.ok()) return fail(rig.error());
    gh::HeroMoveController& hero = rig.hero();

    // Where a player stands to look at each portal: 2.5 m before it, in its own room.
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
    for (auto _ : state) rig.frame();
    const auto& stats = eng::RenderSystem::current()->stats();
    std::string died;
    auto measure = [&](const View& v) {
        hero.spawnOnPosition(v.at, eng::math::euler(0, v.yaw, 0));
        for (int i = 0; i < 10; ++i) rig.frame();
        const double ms = bench::medianSeconds([&] { rig.frame(); }, 30) * 1000.0;
        // A death view costs nothing like the room: the figure would be a lie.
        if (died.empty() && !rig.heroAlive()) died = v.name;
        return ms;
    };
    for (const View& v : views) measure(v);  // shaders and textures ready before timing
    // On and off in turns, three times each: other work on a shared machine comes and goes, and
    // the median of the turns keeps one busy moment from deciding the figure.
    auto median = [](std::vector<double> x) {
        std::sort(x.begin(), x.end());
        return x[x.size() / 2];
    };
    for (View& v : views) {
        std::vector<double> on, off;
        for (int round = 0; round < 3; ++round) {
            for (gh::Portal* p : portals) p->setActiveState(true);
            on.push_back(measure(v));
            v.passes = stats.cameraRenders;
            v.drawsOn = stats.drawCalls;
            for (gh::Portal* p : portals) p->setActiveState(false);
            off.push_back(measure(v));
            v.drawsOff = stats.drawCalls;
        }
        v.on = median(on);
        v.off = median(off);
    }
    if (!died.empty()) return fail("the hero died looking at " + died);
    if (std::getenv("GH_BENCH_CHILD")) {
        for (const View& v : views) std::printf("view %s %.3f %.3f\n", v.name.c_str(), v.on, v.off);
        return;
    }
    twoThreadFigures(views);
    std::printf("%-28s %7s %7s %7s %7s %6s %6s %6s\n", "portal", "on ms", "off ms", "on 2t",
                "off 2t", "passes", "draws", "off");
    double worst = 0, worstRatio = 0, worstTwo = 0, worstRatioTwo = 0;
    for (const View& v : views) {
        std::printf("%-28s %7.2f %7.2f %7.2f %7.2f %6d %6d %6d\n", v.name.c_str(), v.on, v.off,
                    v.onTwo, v.offTwo, v.passes, v.drawsOn, v.drawsOff);
        worst = std::max(worst, v.on);
        worstRatio = std::max(worstRatio, v.on / v.off);
        if (v.onTwo > 0 && v.offTwo > 0) {
            worstTwo = std::max(worstTwo, v.onTwo);
            worstRatioTwo = std::max(worstRatioTwo, v.onTwo / v.offTwo);
        }
    }
    std::printf("two rasteriser threads: worst %.2f ms, on/off %.2fx\n", worstTwo, worstRatioTwo);
    state.counters["worst_ms"] = worst;
    bench::budget("scene2_portal_view_worst", worst, "ms", 16.7);
    bench::budget("scene2_portal_view_ratio_worst", worstRatio, "x", 1.5);
}
BENCHMARK(BM_Scene2PortalViews)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
