// Navigation costs in a house-sized scene: baking a 40 x 40 m mesh with 30 rooms, and one
// path query across it (a hunting creature asks for one every fifth frame).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

    NavHouse() { build({0, 0, 0}, true); }
    // Houses open to the outside, for passages to join them.
    explicit NavHouse(const std::vector<Vec3>& places) {
        for (const Vec3& at : places) build(at, false);
    }

    // One house of 30 rooms centred on `at`.
    void build(Vec3 at, bool outerWalls) {
        auto box = [this, at](Vec3 pos, Vec3 size) { this->box(pos + at, size); };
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
        if (!outerWalls) return;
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

// The house at full scale: five 40 m houses spread over 500 m, the middle one joined to the
// four others by 2 m wide passages 170 m long. Baked in tiles, saved, loaded back, and a path
// from one outer house to another through the middle.
void BM_NavTiledHouse(benchmark::State& state) {
    const std::vector<Vec3> places{
        {0, 0, 0}, {-230, 0, -230}, {230, 0, -230}, {-230, 0, 230}, {230, 0, 230}};
    NavHouse house(places);
    for (int i = 1; i < 5; ++i) {
        // An L of passages: out of the middle house's side through its furniture-free band,
        // then along to the outer house, entering it between two pieces of furniture.
        const float sx = places[i].x > 0 ? 1.0f : -1.0f, sz = places[i].z > 0 ? 1.0f : -1.0f;
        const float xc = sx > 0 ? 226.76f : -226.57f;
        house.box({(sx * 19.5f + xc) / 2, -0.1f, -0.15f},
                  {std::abs(xc - sx * 19.5f) + 0.5f, 0.2f, 1.6f});
        const float z0 = sz > 0 ? -0.95f : 0.65f, z1 = sz * 210.5f;
        house.box({xc, -0.1f, (z0 + z1) / 2}, {1.0f, 0.2f, std::abs(z1 - z0)});
    }
    double bakeSeconds = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        house.nav.bake(eng::NavBakeSettings{});
        bakeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    }
    eng::NavMesh* mesh = house.nav.navMesh();
    if (!mesh) {
        state.SkipWithError("the tiled bake failed");
        return;
    }
    state.counters["tiles"] = mesh->tileCount();
    state.counters["polygons"] = mesh->polygonCount();
    bench::budget("nav_tiled_bake_500m", bakeSeconds, "s", 30.0);

    const auto file = std::filesystem::temp_directory_path() / "gh-bench-house.navmesh";
    std::string error;
    if (!mesh->save(file, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<eng::NavMesh> loaded;
    const double load = bench::medianSeconds([&] { loaded = eng::NavMesh::load(file, error); }, 5);
    std::filesystem::remove(file);
    if (!loaded) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::budget("nav_load_house_file", load, "s", 0.1);

    std::vector<Vec3> corners;
    bool complete = false;
    // Across the middle house from the room nearest one passage to the one nearest another.
    const Vec3 from{-17, 0, -17}, to{17, 0, 17};
    auto one = [&] { loaded->calculatePath(from, to, corners, &complete); };
    one();
    if (!complete) {
        state.SkipWithError("the path does not reach across the middle house");
        return;
    }
    bench::budget("nav_tiled_path_query", bench::medianSeconds(one, 500) * 1e3, "ms", 0.1);
    // From the far corner of one outer house to the far corner of the opposite one.
    const Vec3 far1{-247, 0, -247}, far2{247, 0, 247};
    auto across = [&] { loaded->calculatePath(far1, far2, corners, &complete); };
    across();
    if (!complete) {
        state.SkipWithError("the path does not reach from one outer house to another");
        return;
    }
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::length(corners[i] - corners[i - 1]);
    // Not a budget: creatures ask for paths within a house; this is the worst case there is.
    state.counters["across_m"] = length;
    state.counters["across_ms"] = bench::medianSeconds(across, 200) * 1e3;
}
BENCHMARK(BM_NavTiledHouse)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
