// Costs of the foundation: a state change with its save and announcement, and the frame's
// commit of the preference store.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "Budget.h"
#include "engine/content/CoreTypes.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"

namespace {

// Listeners shaped like the game's: the location script hears every index; a prop parses
// the name and compares it with its own state.
struct LocationLike {
    int seen = 0;
    void gameStateChanged(const std::string& name, bool) { seen += name.size() > 0; }
};
struct PropLike {
    int actionID = 0;
    int applied = 0;
    void changeStateFunction(const std::string& name, bool) {
        // atoi reads the leading digits and stops at the first other character, so a name that
        // begins with "37s" matches actionID 37.
        if (std::atoi(name.c_str()) == actionID) ++applied;
    }
};

struct StateWorld {
    eng::World world;
    gh::GameStates* gs = nullptr;
    LocationLike location;
    // Sized once and never resized: the listeners hold the addresses of these elements, and
    // growing the vector would leave them pointing at freed memory. For the same reason a
    // StateWorld must stay where it was built.
    std::vector<PropLike> props = std::vector<PropLike>(300);

    StateWorld() {
        // The library may call a benchmark function several times while it looks for an iteration
        // count, and each call builds a new StateWorld. The flag keeps the type registration to
        // the first one.
        static bool registered = false;
        if (!registered) {
            eng::registerContentCore();
            gh::registerGameTypes();
            registered = true;
        }
        eng::Prefs::instance().openMemory();
        auto* go = world.createGameObject("Managers");
        go->addComponent<gh::EventManager>();
        gs = go->addComponent<gh::GameStates>();
        go->addComponent<gh::GameSettings>();
        eng::Asset<gh::GameStatesSpase> a;
        a.ptr = eng::Resources::load<gh::GameStatesSpase>("GameStates/space0scene2");
        gs->gameStateSpasesData.push_back(a);
        gh::GameSettings::Instance->initStatesHintsInventoryOnStartGame(
            gh::GameSettings::gameSpacesInd::space0);
        for (int i = 0; i < gs->getGameStatesCount(); ++i)
            gh::EventManager::StartListening(
                gs->eventName(i),
                gh::EventListener::bind<&LocationLike::gameStateChanged>(&location));
        for (std::size_t k = 0; k < props.size(); ++k) {
            // 97 and 292 share no factor, so the first 292 props get the ids 0 to 291 once each.
            // The last eight start over: k = 292 gives 0, k = 293 gives 97. With 292 states in the
            // table, 292 location listeners and 300 props make the 592 in the budget's name.
            props[k].actionID = static_cast<int>((k * 97) % 292);
            gh::EventManager::StartListening(
                gs->eventName(props[k].actionID),
                gh::EventListener::bind<&PropLike::changeStateFunction>(&props[k]));
        }
    }
};

void BM_StateSetWithSaveAndAnnouncement(benchmark::State& state) {
    StateWorld w;
    int i = 0;
    auto one = [&] {
        // 37 has no factor in common with 292 either, so all the indices come up before one
        // repeats. At i = 8, 296 % 292 sets index 4.
        const int ind = (i * 37) % 292;
        w.gs->setGameStateValue(ind, 1 + (i & 3), true, true);
        ++i;
    };
    // This loop feeds only the library's own report. The budget figure comes from the 400 * 100 =
    // 40,000 further sets below.
    for (auto _ : state) one();
    // Median of batches of 100 sets; the frame commit is not part of it.
    const double s = bench::medianSeconds(one, 400, 100);
    bench::budget("state_set_announce_592_listeners", s * 1e6, "us", 1.0);
    eng::Prefs::instance().commit();
}
BENCHMARK(BM_StateSetWithSaveAndAnnouncement);

void BM_CommitThreeHundredKeys(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("gh-bench-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::Prefs prefs;
    prefs.openFile(dir / "prefs.sqlite");
    int round = 0;
    auto change = [&] {
        ++round;
        // The value grows with the round, so a commit has 300 real changes to write: key 5 goes
        // from 6 in round 1 to 7 in round 2.
        for (int k = 0; k < 300; ++k)
            prefs.setInt("key" + std::to_string(k) + "space0scene2", round + k);
    };
    for (auto _ : state) {
        // Keeps the 300 setInt calls out of the reported time, which is then the commit's alone.
        state.PauseTiming();
        change();
        state.ResumeTiming();
        prefs.commit();
    }
    std::vector<double> t;
    for (int s = 0; s < 200; ++s) {
        change();
        const auto a = std::chrono::steady_clock::now();
        prefs.commit();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a)
                        .count());
    }
    std::sort(t.begin(), t.end());
    bench::budget("prefs_commit_300_keys", t[t.size() / 2], "ms", 3.0);
    // Of 200 sorted samples, index 100 is the median and index 198 the 99th percentile, with a
    // single slower sample after it.
    bench::budget("prefs_commit_300_keys_p99", t[t.size() * 99 / 100], "ms", 4.0);
    prefs.close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommitThreeHundredKeys)->Unit(benchmark::kMillisecond);

// A long session of frames that each change 20 keys: many times past the point where the
// write-ahead log is copied back into the store, which must never land inside a frame.
void BM_FrameCommitTwentyKeys(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("gh-bench-frames-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::Prefs prefs;
    prefs.openFile(dir / "prefs.sqlite");
    int round = 0;
    auto frame = [&] {
        ++round;
        // Each frame takes the next 20 of 292 names and wraps at the end: round 14 writes 280 to
        // 291 and then 0 to 7. No name comes twice in a frame.
        for (int k = 0; k < 20; ++k)
            prefs.setInt("state" + std::to_string((round * 20 + k) % 292) + "space0scene2", round);
        // The clock starts after the keys are set, so only the commit counts.
        const auto a = std::chrono::steady_clock::now();
        prefs.commit();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a)
            .count();
    };
    for (auto _ : state) benchmark::DoNotOptimize(frame());
    std::vector<double> t;
    // Of 3000 frames, index 2970 is the 99th percentile and the last is the worst, which a median
    // would hide.
    for (int s = 0; s < 3000; ++s) t.push_back(frame());
    std::sort(t.begin(), t.end());
    state.counters["median_ms"] = t[t.size() / 2];
    bench::budget("prefs_frame_commit_20_keys_median", t[t.size() / 2], "ms", 0.5);
    bench::budget("prefs_frame_commit_20_keys_p99", t[t.size() * 99 / 100], "ms", 1.0);
    bench::budget("prefs_frame_commit_20_keys_worst", t.back(), "ms", 3.0);
    prefs.close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameCommitTwentyKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
