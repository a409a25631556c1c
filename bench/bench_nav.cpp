// Navigation costs in a house-sized scene: baking a 40 x 40 m mesh with 30 rooms, and one
// path query across it (a hunting creature asks for one every fifth frame).

#include <benchmark/benchmark.h>

#include <random>

#include "Budget.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"

namespace {

using eng::Vec3;

// 30 rooms of 6.7 x 8 m: floor tiles, walls with 1 m doorways, furniture kept out of the
// doorways.
struct NavHouse {
    eng::World world;
    eng::NavSystem& nav = world.requireSystem<eng::NavSystem>();

    void box(Vec3 pos, Vec3 size) {
        auto* go = world.createGameObject("box");
        go->transform().setPosition(pos);
        go->addComponent<eng::BoxCollider>()->setSize(size);
    }

    NavHouse() {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> u(0, 1);
        const float w = 40.0f / 6, d = 40.0f / 5;
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 5; ++k) {
                const float x0 = -20 + i * w, z0 = -20 + k * d;
                box({x0 + w / 2, -0.1f, z0 + d / 2}, {w, 0.2f, d});
                const float gw = (w - 1.0f) / 2, gd = (d - 1.0f) / 2;
                if (k > 0) {
                    box({x0 + gw / 2, 1.5f, z0}, {gw, 3, 0.2f});
                    box({x0 + w - gw / 2, 1.5f, z0}, {gw, 3, 0.2f});
                }
                if (i > 0) {
                    box({x0, 1.5f, z0 + gd / 2}, {0.2f, 3, gd});
                    box({x0, 1.5f, z0 + d - gd / 2}, {0.2f, 3, gd});
                }
                for (int f = 0; f < 12; ++f) {
                    // Furniture along the room's north and east sides, clear of the doorways.
                    const bool north = f % 2 == 0;
                    const float side = f % 4 < 2 ? 0.0f : 1.0f;  // which half of the wall
                    const Vec3 s{0.4f + 0.6f * u(rng), 0.5f + u(rng), 0.4f + 0.6f * u(rng)};
                    const float along = north ? x0 + 0.7f + side * w / 2 + (w / 2 - 2.2f) * u(rng)
                                              : z0 + 0.7f + side * d / 2 + (d / 2 - 2.2f) * u(rng);
                    const Vec3 p = north ? Vec3{along, s.y / 2, z0 + d - 0.8f}
                                         : Vec3{x0 + w - 0.8f, s.y / 2, along};
                    box(p, s);
                }
            }
        box({0, 1.5f, -20}, {40, 3, 0.2f});
        box({0, 1.5f, 20}, {40, 3, 0.2f});
        box({-20, 1.5f, 0}, {0.2f, 3, 40});
        box({20, 1.5f, 0}, {0.2f, 3, 40});
    }
};

void BM_NavBake(benchmark::State& state) {
    NavHouse house;
    for (auto _ : state) house.nav.bake(eng::NavBakeSettings{});
    const double s = bench::medianSeconds([&] { house.nav.bake(eng::NavBakeSettings{}); }, 7);
    state.counters["polygons"] = house.nav.navMesh() ? house.nav.navMesh()->polygonCount() : 0;
    bench::budget("nav_bake", s, "s", 1.0);
}
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NavPathQuery(benchmark::State& state) {
    NavHouse house;
    if (!house.nav.bake(eng::NavBakeSettings{})) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    const eng::NavMesh& mesh = *house.nav.navMesh();
    std::vector<Vec3> corners;
    bool complete = false;
    // From the first room to the room in the far corner, through the doorways.
    const Vec3 from{-17, 0, -17}, to{17, 0, 17};
    auto one = [&] { mesh.calculatePath(from, to, corners, &complete); };
    one();
    if (!complete) state.SkipWithError("the path does not reach across the house");
    for (auto _ : state) one();
    const double s = bench::medianSeconds(one, 500);
    state.counters["corners"] = static_cast<double>(corners.size());
    bench::budget("nav_path_query", s * 1e3, "ms", 0.1);
}
BENCHMARK(BM_NavPathQuery);

}  // namespace
