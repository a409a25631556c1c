/*
 * Runs the registered benchmarks, then prints each figure they handed to budget() against its
 * limit. The figures collect in one list that lives as long as the process, and main reads it only
 * after the benchmarks have finished. One figure above its limit is enough to make the process
 * exit with 1.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "Budget.h"
#include "engine/app/Allocator.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"

namespace bench {

namespace {
struct Line {
    std::string name, unit;
    double value, limit;
};
std::vector<Line>& lines() {
    static std::vector<Line> l;
    return l;
}
}  // namespace

void budget(const std::string& name, double value, const std::string& unit, double limit) {
    // A benchmark may run several times; the last figure stands.
    for (auto& l : lines())
        if (l.name == name) {
            l = {name, unit, value, limit};
            return;
        }
    lines().push_back({name, unit, value, limit});
}

}  // namespace bench

int main(int argc, char** argv) {
    // The frames measured run on the heap the game sets up.
    eng::tuneAllocatorForFrames();
    eng::log::setup(false);
    spdlog::set_level(spdlog::level::warn);
    eng::ContentPaths::set(GH_CONTENT_DIR, GH_ASSET_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool over = false;
    for (const auto& l : bench::lines()) {
        // A figure equal to its limit passes. A NaN compares false and so counts as over.
        const bool ok = l.value <= l.limit;
        over |= !ok;
        std::printf("budget %s %.4g %s <= %.4g %s\n", l.name.c_str(), l.value, l.unit.c_str(),
                    l.limit, ok ? "ok" : "OVER");
    }
    return over ? 1 : 0;
}
