/*
 * Times three stretches of getting into the game and playing it. The cold start runs the game's
 * binary as a child process and takes the time until it has exited. The scene load builds a new
 * world in this process for each sample and starts the clock only when the menu asks for the
 * scene. The interface benchmark calls just the two update passes of the UI system on a world that
 * is already running.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Budget.h"
#include "GameRig.h"
#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/core/GameSettings.h"
#include "game/core/MySceneManager.h"

// posix_spawn takes the environment as an argument; passing this one gives the child the same
// variables as the benchmark.
extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path gameBinary() {
    // The first parent_path drops the file name and the second its directory: /b/bench/run leads
    // to /b/grimhallow.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "grimhallow";
}

// A whole headless start of the game: the process, the content, the menu scene and its
// first frame (the menu shows at the end of it), and the exit.
double coldStartSeconds(const fs::path& dataDir) {
    const std::string bin = gameBinary().string();
    const std::string data = dataDir.string();
    std::vector<std::string> args{bin,  "--headless", "--data-dir",
                                  data, "--exec",     "frames 1; quit"};
    // The pointers lead into the strings of args, so args must not change until the spawn has
    // returned. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's output is dropped so that it doesn't mix with the benchmark's own lines.
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn returns the error number itself, and 0 means success.
    if (posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&fa);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0
               ? std::chrono::duration<double>(t1 - t0).count()
               : -1;
}

void BM_ColdStartToMainMenu(benchmark::State& state) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("gh-bench-" + std::to_string(rd()));
    fs::create_directories(dir);
    bool failed = false;
    // The runs share one data directory, so only the first start finds it empty.
    auto once = [&] {
        if (coldStartSeconds(dir) < 0) failed = true;
    };
    for (auto _ : state) once();
    const double median = bench::medianSeconds(once, 7);
    std::error_code ec;
    // Removed before the failure check, so the directory goes on both ways out.
    fs::remove_all(dir, ec);
    if (failed) {
        state.SkipWithError("the game did not start");
        return;
    }
    state.counters["median_ms"] = median * 1e3;
    bench::budget("cold_start_to_main_menu", median * 1e3, "ms", 1000);
}
BENCHMARK(BM_ColdStartToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the menu's call to load the second space until its scene runs its first frame.
void BM_LoadScene3FromMenu(benchmark::State& state) {
    bench::registerTypesOnce();
    eng::Screen::set(1024, 576);
    eng::Platform::setBrowserEnabled(false);
    bool failed = false;
    // A full pass on a world of its own, which also checks that Scene3 is the active scene at the
    // end. The timed samples below repeat the steps without that check.
    auto once = [&] {
        eng::Prefs::instance().openMemory();
        eng::World world;
        bench::addHeadlessSystems(world);
        if (!eng::SceneManager::instance().loadNow("sceneMain")) {
            failed = true;
            return;
        }
        world.frame(1.0 / 60);
        gh::GameSettings::Instance->initStatesHintsInventoryOnStartGame(
            gh::GameSettings::gameSpacesInd::space1);
        gh::MySceneManager::Instance->loadLevelFromMainMenu(
            gh::MySceneManager::allScenes::space1Scene3);
        // Ends the wait after some 600 frames, ten seconds of game time, so a load that never
        // finishes can't hang the run.
        int guard = 0;
        while (gh::MySceneManager::Instance->isLoading() && ++guard < 600) world.frame(1.0 / 60);
        world.frame(1.0 / 60);
        const eng::Scene* s = world.activeScene();
        if (!s || s->name() != "Scene3") failed = true;
    };
    for (auto _ : state) once();
    // Each sample times the load alone: the menu's own start is measured above.
    std::vector<double> t;
    for (int i = 0; i < 7; ++i) {
        eng::Prefs::instance().openMemory();
        eng::World world;
        bench::addHeadlessSystems(world);
        eng::SceneManager::instance().loadNow("sceneMain");
        world.frame(1.0 / 60);
        gh::GameSettings::Instance->initStatesHintsInventoryOnStartGame(
            gh::GameSettings::gameSpacesInd::space1);
        // The world, the menu scene and the states are ready by now, so none of their cost is in
        // the sample.
        const auto a = std::chrono::steady_clock::now();
        gh::MySceneManager::Instance->loadLevelFromMainMenu(
            gh::MySceneManager::allScenes::space1Scene3);
        int guard = 0;
        while (gh::MySceneManager::Instance->isLoading() && ++guard < 600) world.frame(1.0 / 60);
        // One frame more after loading has ended, so that the figure includes the new scene's
        // first frame.
        world.frame(1.0 / 60);
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    if (failed) {
        state.SkipWithError("Scene3 did not become active");
        return;
    }
    // Only the middle one of the seven samples has to be in its place, so a full sort isn't
    // needed.
    std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
    const double median = t[t.size() / 2];
    state.counters["median_ms"] = median * 1e3;
    bench::budget("load_scene3_from_menu", median * 1e3, "ms", 500);
}
BENCHMARK(BM_LoadScene3FromMenu)->Unit(benchmark::kMillisecond)->Iterations(2);

// One frame's interface work in play: the HUD shown, the inventory and puzzle frame hidden,
// the general interface (loading screen, containers) idle.
void BM_PlayInterfaceFrame(benchmark::State& state) {
    bench::registerTypesOnce();
    eng::Screen::set(1920, 1080);
    eng::Prefs::instance().openMemory();
    eng::World world;
    bench::addHeadlessSystems(world);
    eng::instantiate(eng::TemplateRef{"Managers"});
    eng::instantiate(eng::TemplateRef{"UI/InGameUi"});
    for (int i = 0; i < 5; ++i) world.frame(1.0 / 60);
    auto& ui = world.requireSystem<eng::UiSystem>();
    // Calls the UI passes directly: a whole world.frame would add the cost of the other systems.
    auto once = [&] {
        ui.preUpdate();
        ui.lateUpdate();
    };
    for (auto _ : state) once();
    // Ten calls a sample spread the clock's own cost over more work; 200 samples make 2000 calls.
    const double median = bench::medianSeconds(once, 200, 10);
    state.counters["median_us"] = median * 1e6;
    bench::budget("play_interface_frame", median * 1e3, "ms", 0.5);
    // The screen size is shared by the process, so it goes back to what the other benchmarks set.
    eng::Screen::set(1024, 576);
}
BENCHMARK(BM_PlayInterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
