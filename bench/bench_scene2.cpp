// The house (Scene2): loading to interactive, one headless frame with the hero walking, the
// rendered frame at 1024x576 on Xvfb's software renderer from every room's arrival point, and
// the resident memory with the house loaded.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Budget.h"
#include "HouseWalkthroughRig.h"
#include "engine/app/Modules.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "game/hero/HeroMoveController.h"
#include "game/locations/HouseRoom.h"

namespace {

// Reads the VmRSS line, which the kernel gives in kB; atof skips the padding and stops at the
// unit, so "VmRSS:   204800 kB" gives 200.0. Returns 0 when the line or the file can't be read.
double residentMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void BM_Scene2LoadToInteractive(benchmark::State& state) {
    bench::registerTypesOnce();
    eng::Screen::set(1024, 576);
    // Each call starts from fresh in-memory prefs and its own world. The world is destroyed as the
    // lambda returns, so the timed span covers teardown as well as loading.
    auto load = [] {
        eng::Prefs::instance().openMemory();
        bench::seedContinuedGame(eng::Prefs::instance());
        eng::World world;
        eng::AppOptions options;
        options.headless = true;
        eng::addEngineSystems(world, options);
        eng::SceneManager::instance().loadNow("Scene2");
        // Interactive: the hero answers the first frame's input.
        world.frame(1.0 / 60);
        world.frame(1.0 / 60);
    };
    for (auto _ : state) load();
    const double median = bench::medianSeconds(load, 7);
    state.counters["median_ms"] = median * 1e3;
    bench::budget("scene2_load_to_interactive", median * 1e3, "ms", 500);
}
BENCHMARK(BM_Scene2LoadToInteractive)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Scene2FrameWalking(benchmark::State& state) {
    bench::registerTypesOnce();
    eng::Screen::set(1024, 576);
    eng::Prefs::instance().openMemory();
    bench::seedContinuedGame(eng::Prefs::instance());
    eng::World world;
    eng::AppOptions options;
    options.headless = true;
    eng::addEngineSystems(world, options);
    if (!eng::SceneManager::instance().loadNow("Scene2")) {
        state.SkipWithError("Scene2 could not be loaded");
        return;
    }
    // Half a second of game time passes before the memory is read and the hero is looked up.
    for (int i = 0; i < 30; ++i) world.frame(1.0 / 60);
    const double rss = residentMb();
    std::printf("headless resident memory in the house %.1f MB\n", rss);
    state.counters["resident_MB"] = rss;
    gh::HeroMoveController* hero = gh::HeroMoveController::current.get();
    if (!hero) {
        state.SkipWithError("no hero in Scene2");
        return;
    }
    gh::HouseRoom* corridor = gh::HouseRoom::find("K3");
    if (!corridor) {
        state.SkipWithError("no corridor K3");
        return;
    }
    // Up the long corridor, back to its south end every 4 s.
    const eng::Vec3 start = corridor->spawnPosition;
    hero->spawnOnPosition(start, eng::Quat{1, 0, 0, 0});
    eng::Input::scripted().holdAxis("Vertical", 1);
    // Shared by both loops below through the capture, so the respawn rhythm runs on from the
    // benchmark loop into the timed steps. 240 frames of 1/60 s make the 4 s.
    int frame = 0;
    auto step = [&] {
        if (++frame % 240 == 0) hero->spawnOnPosition(start, eng::Quat{1, 0, 0, 0});
        world.frame(1.0 / 60);
    };
    for (auto _ : state) step();
    const double median = bench::medianSeconds(step, 600);
    state.counters["median_ms"] = median * 1e3;
    bench::budget("scene2_frame_walking", median * 1e3, "ms", 1.0);
    // The held axis belongs to the process-wide input and not to this world, so it is let go here;
    // otherwise a later benchmark would start with the hero walking.
    eng::Input::scripted().holdAxis("Vertical", 0);
}
BENCHMARK(BM_Scene2FrameWalking)->Unit(benchmark::kMicrosecond);

struct RoomRow {
    std::string room;
    // twoThreadMs stays at -1 until the child process reports the room; a negative value means
    // "not measured" to printTable.
    double ms, twoThreadMs;
    int draws;
    std::size_t triangles;
    int lights;
};

// The same rooms measured again in a process of its own whose software renderer has two
// threads, as a two-core phone-class machine would give it.
void twoThreadFigures(std::vector<RoomRow>& table) {
    // readlink writes no terminator, so one byte is kept back for the zero set below.
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return;
    exe[n] = 0;
    // The variables are set for the child alone. GH_BENCH_CHILD makes it print the "room" lines
    // and skip its own call of this function, which would otherwise start children without end.
    // GH_BENCH_ROOMS is inherited, so both processes measure the same rooms.
    const std::string cmd = std::string("LP_NUM_THREADS=2 GH_BENCH_CHILD=1 '") + exe +
                            "' --benchmark_filter=Scene2RenderedFromEveryRoom 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        char name[128];
        double ms;
        // Takes the first two fields and drops the rest: "room K3 12.345 210 54000 6" gives K3 and
        // 12.345. Other output of the child fails the match and is skipped. A room name must hold
        // no whitespace, or its row stays unmeasured.
        if (std::sscanf(line, "room %127s %lf", name, &ms) != 2) continue;
        for (RoomRow& r : table)
            if (r.room == name) r.twoThreadMs = ms;
    }
    pclose(p);
}

void printTable(const std::vector<RoomRow>& table) {
    std::printf("%-14s %10s %10s %7s %10s %7s\n", "room", "all thr ms", "2 thr ms", "draws",
                "triangles", "lights");
    for (const RoomRow& r : table) {
        char two[32] = "-";
        if (r.twoThreadMs >= 0) std::snprintf(two, sizeof two, "%.2f", r.twoThreadMs);
        std::printf("%-14s %10.2f %10s %7d %10zu %7d\n", r.room.c_str(), r.ms, two, r.draws,
                    r.triangles, r.lights);
    }
    std::vector<double> all, two;
    for (const RoomRow& r : table) {
        all.push_back(r.ms);
        if (r.twoThreadMs >= 0) two.push_back(r.twoThreadMs);
    }
    // Takes a copy, since nth_element reorders it. For an even count it gives the upper of the
    // middle two: 10, 12, 14, 20 gives 14. An empty list, as when the child did not run, gives -1.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return -1.0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    std::printf("median over rooms: all threads %.2f ms, 2 threads %.2f ms\n", median(all),
                median(two));
    double worstTwo = 0;
    for (double v : two) worstTwo = std::max(worstTwo, v);
    if (!two.empty()) std::printf("worst room with 2 threads %.2f ms\n", worstTwo);
}

void BM_Scene2RenderedFromEveryRoom(benchmark::State& state) {
    bench::HouseWalkthroughRig rig("scene2");
    if (!rig.ok()) {
        state.SkipWithError(rig.error().c_str());
        // A run that can't measure still reports its budget, with a figure far above the limit, so
        // it can't pass for a fast one.
        bench::budget("scene2_rendered_frame_worst_room", 1e9, "ms", 16.7);
        return;
    }
    auto frame = [&] { rig.frame(); };
    gh::HeroMoveController* hero = &rig.hero();
    auto fail = [&](const std::string& why) {
        state.SkipWithError(why.c_str());
        bench::budget("scene2_rendered_frame_worst_room", 1e9, "ms", 16.7);
    };
    // Taken before the tour, so the memory budget at the end judges the house as loaded; the
    // figure after the tour is only printed.
    const double rss = residentMb();
    double worst = 0;
    std::string worstRoom;
    std::vector<gh::HouseRoom*> rooms = gh::HouseRoom::all();
    // GH_BENCH_ROOMS=K3,K2 measures only those (for quick comparisons).
    if (const char* only = std::getenv("GH_BENCH_ROOMS")) {
        // Commas at both ends make each search match a whole name: "K3,K2" becomes ",K3,K2,",
        // where ",K3," is found but a room K31 is not.
        const std::string list = std::string(",") + only + ",";
        std::erase_if(rooms, [&](gh::HouseRoom* r) {
            return list.find("," + r->roomName + ",") == std::string::npos;
        });
    }
    // Registered with one iteration, so this draws a single frame; the figures that count come
    // from the tour below.
    for (auto _ : state) frame();
    // Every room once first: shader variants and textures are ready before anything is timed.
    for (gh::HouseRoom* r : rooms) {
        hero->spawnOnPosition(r->spawnPosition, eng::math::euler(0, r->spawnYaw, 0));
        for (int i = 0; i < 4; ++i) frame();
    }
    // One line per room for the parent's table: "room NAME MS DRAWS TRIANGLES LIGHTS".
    const bool child = std::getenv("GH_BENCH_CHILD") != nullptr;
    std::vector<RoomRow> table;
    for (gh::HouseRoom* r : rooms) {
        hero->spawnOnPosition(r->spawnPosition, eng::math::euler(0, r->spawnYaw, 0));
        // Ten untimed frames let the view settle after the jump. The hero is checked after them,
        // so a room that kills him ends the run before its time is taken.
        for (int i = 0; i < 10; ++i) frame();
        if (!rig.heroAlive()) return fail("the hero died on the way to " + r->roomName);
        const double ms = bench::medianSeconds(frame, 30) * 1000.0;
        const auto& st = eng::RenderSystem::current()->stats();
        table.push_back({r->roomName, ms, -1, st.drawCalls, st.triangles, st.lights});
        if (child)
            std::printf("room %s %.3f %d %zu %d\n", r->roomName.c_str(), ms, st.drawCalls,
                        st.triangles, st.lights);
        // Both assignments hang on the if through the comma. The comparison is strict, so the
        // first of two equally slow rooms keeps its name.
        if (ms > worst) worst = ms, worstRoom = r->roomName;
    }
    // What the tour left: every room drawn once, so every mesh and texture is on the GPU.
    const double toured = residentMb();
    if (!child) {
        twoThreadFigures(table);
        printTable(table);
        std::printf("resident memory in the house %.1f MB, after the tour of every room %.1f MB\n",
                    rss, toured);
    }
    state.counters["worst_ms"] = worst;
    std::printf("worst room %s\n", worstRoom.c_str());
    bench::budget("scene2_rendered_frame_worst_room", worst, "ms", 16.7);
    bench::budget("scene2_resident_memory", rss, "MB", 200);
}
BENCHMARK(BM_Scene2RenderedFromEveryRoom)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
