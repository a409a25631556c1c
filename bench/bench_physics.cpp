// Physics costs in a house-sized scene: one physics step with the hero walking among 600
// static boxes and 30 trigger volumes, and the hand and ground rays a step casts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "Budget.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

using eng::Vec3;

// 30 rooms of 6.7 x 8 m on a 40 x 40 m floor: a floor tile and wall pieces with doorways per
// room, furniture up to 600 boxes, a trigger in the middle of each room, and the hero.
struct House {
    eng::World world;
    eng::PhysicsSystem& physics = world.requireSystem<eng::PhysicsSystem>();
    eng::Rigidbody* hero = nullptr;
    int boxes = 0, triggers = 0;

    void box(Vec3 pos, Vec3 size, bool trigger = false) {
        auto* go = world.createGameObject("box");
        go->transform().setPosition(pos);
        auto* c = go->addComponent<eng::BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        (trigger ? triggers : boxes)++;
    }

    House() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(0, 1);
        const float w = 40.0f / 6, d = 40.0f / 5;
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 5; ++k) {
                const float x0 = -20 + i * w, z0 = -20 + k * d;
                box({x0 + w / 2, -0.1f, z0 + d / 2}, {w, 0.2f, d});
                // West and south walls, each in two pieces around a 1.2 m doorway.
                const float gw = (w - 1.2f) / 2, gd = (d - 1.2f) / 2;
                box({x0 + gw / 2, 1.5f, z0}, {gw, 3, 0.2f});
                box({x0 + w - gw / 2, 1.5f, z0}, {gw, 3, 0.2f});
                box({x0, 1.5f, z0 + gd / 2}, {0.2f, 3, gd});
                box({x0, 1.5f, z0 + d - gd / 2}, {0.2f, 3, gd});
                box({x0 + w / 2, 1, z0 + d / 2}, {2, 2, 2}, true);
            }
        while (boxes < 600) {
            const Vec3 p{-19 + 38 * u(rng), 0, -19 + 38 * u(rng)};
            const Vec3 s{0.3f + 0.9f * u(rng), 0.3f + 1.2f * u(rng), 0.3f + 0.9f * u(rng)};
            box({p.x, s.y / 2, p.z}, s);
        }
        auto* h = world.createGameObject("hero");
        h->transform().setPosition({-20 + w / 2, 1.0f, -20 + d / 2 + 2.5f});
        auto* cap = h->addComponent<eng::CapsuleCollider>();
        cap->setHeight(1.8f);
        cap->setRadius(0.3f);
        hero = h->addComponent<eng::Rigidbody>();
        hero->setFreezeRotation(true);
        hero->setMass(70);
    }
};

void BM_PhysicsStepHouse(benchmark::State& state) {
    House house;
    int step = 0;
    auto one = [&] {
        // Walking in a circle through the room's trigger, as a player would.
        const float a = step++ * 0.02f;
        house.hero->setVelocity({3 * std::cos(a), house.hero->velocity().y, 3 * std::sin(a)});
        house.physics.fixedStep();
    };
    for (int i = 0; i < 100; ++i) one();  // settled on the floor
    for (auto _ : state) one();
    const double s = bench::medianSeconds(one, 1000);
    state.counters["boxes"] = house.boxes;
    state.counters["hero_y"] = house.hero->position().y;  // standing on the floor tile
    state.counters["triggers"] = house.triggers;
    bench::budget("physics_step_house", s * 1e3, "ms", 0.5);
}
BENCHMARK(BM_PhysicsStepHouse);

void BM_Raycasts100(benchmark::State& state) {
    House house;
    house.physics.fixedStep();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<eng::Ray> rays;
    for (int i = 0; i < 100; ++i)
        rays.push_back({{19 * u(rng), 1.5f + 0.5f * u(rng), 19 * u(rng)},
                        glm::normalize(Vec3{u(rng), 0.3f * u(rng), u(rng)} + Vec3{1e-3f})});
    int hits = 0;
    auto hundred = [&] {
        eng::RaycastHit hit;
        for (const auto& r : rays)
            hits += eng::Physics::raycast(r, hit, 2.5f, eng::Layers::defaultRaycastMask(),
                                          eng::QueryTriggers::Ignore);
    };
    for (auto _ : state) hundred();
    const double s = bench::medianSeconds(hundred, 400);
    state.counters["hits_per_100"] = hits / static_cast<double>(state.iterations() + 400);
    bench::budget("raycasts_100", s * 1e3, "ms", 0.2);
}
BENCHMARK(BM_Raycasts100);

}  // namespace
