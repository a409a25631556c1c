// Physics costs in a house-sized scene: one physics step with the hero walking among 600
// static boxes and 30 trigger volumes, and the hand and ground rays a step casts. Play moves
// more than the hero: the house variant adds what moves there (creatures walking on their
// kinematic capsules, doors and drawers turning, freezing balls in flight), and the rays
// are also cast at the creatures' capsules as their sight and the crosshair do.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "Budget.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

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

// What moves in the house besides the hero, each as the game moves it.
struct Moving {
    House& house;
    std::vector<eng::GameObject*> creatures, doors;
    std::vector<eng::Rigidbody*> balls;
    int step = 0;

    explicit Moving(House& h) : house(h) {
        eng::World& w = house.world;
        // Twelve creatures: a kinematic body on a capsule, walked by their agents.
        for (int i = 0; i < 12; ++i) {
            auto* go = w.createGameObject("creature");
            go->transform().setPosition(creaturePos(i, 0));
            auto* c = go->addComponent<eng::CapsuleCollider>();
            c->setHeight(1.9f);
            c->setRadius(0.35f);
            go->addComponent<eng::Rigidbody>()->setIsKinematic(true);
            creatures.push_back(go);
        }
        // Twenty doors and drawers: colliders turned by their props' tweens.
        for (int i = 0; i < 20; ++i) {
            auto* go = w.createGameObject("door");
            go->transform().setPosition({-18 + 1.8f * i, 1.1f, -20 + 8.0f * (i % 5)});
            go->addComponent<eng::BoxCollider>()->setSize({1.0f, 2.1f, 0.08f});
            doors.push_back(go);
        }
        // Three freezing balls in flight: small dynamic bodies.
        for (int i = 0; i < 3; ++i) {
            auto* go = w.createGameObject("frozeBall");
            go->addComponent<eng::SphereCollider>()->setRadius(0.1f);
            auto* rb = go->addComponent<eng::Rigidbody>();
            rb->setMass(0.2f);
            rb->setUseGravity(false);
            balls.push_back(rb);
            launch(i);
        }
    }
    static Vec3 creaturePos(int i, int step) {
        const float a = step * 0.01f + i;
        return {-15 + 2.6f * i + 1.5f * std::cos(a), 0.95f,
                -12 + 2.0f * (i % 6) + 1.5f * std::sin(a)};
    }
    void launch(int i) {
        balls[i]->setPosition({-15 + 10.0f * i, 1.4f, -15});
        balls[i]->setVelocity(glm::normalize(Vec3{0.3f * (i - 1), 0, 1}) * 8.0f);
    }
    void move() {
        ++step;
        for (std::size_t i = 0; i < creatures.size(); ++i)
            creatures[i]->transform().setPosition(creaturePos(static_cast<int>(i), step));
        for (std::size_t i = 0; i < doors.size(); ++i) {
            // Each door swings for a second in every four.
            const int phase = (step + static_cast<int>(i) * 11) % 200;
            if (phase < 50) doors[i]->transform().setRotation(eng::math::euler(0, phase * 1.8f, 0));
        }
        for (int i = 0; i < 3; ++i)
            if ((step + i * 40) % 120 == 0) launch(i);
    }
};

void BM_PhysicsStepHouseMoving(benchmark::State& state) {
    House house;
    Moving moving(house);
    int step = 0;
    auto one = [&] {
        const float a = step++ * 0.02f;
        house.hero->setVelocity({3 * std::cos(a), house.hero->velocity().y, 3 * std::sin(a)});
        moving.move();
        house.physics.fixedStep();
    };
    for (int i = 0; i < 100; ++i) one();
    for (auto _ : state) one();
    std::vector<double> t;
    for (int i = 0; i < 1000; ++i) {
        const auto a = std::chrono::steady_clock::now();
        one();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a)
                        .count());
    }
    std::sort(t.begin(), t.end());
    state.counters["median_ms"] = t[t.size() / 2];
    state.counters["ball_speed"] = glm::length(moving.balls[0]->velocity());  // in flight
    bench::budget("physics_step_house_moving", t[t.size() / 2], "ms", 1.0);
    bench::budget("physics_step_house_moving_p95", t[t.size() * 95 / 100], "ms", 2.0);
}
BENCHMARK(BM_PhysicsStepHouseMoving);

// A creature looking for the hero and the crosshair resting on a creature: rays that end on
// capsules among the furniture.
void BM_RaycastsAtCreatures100(benchmark::State& state) {
    House house;
    Moving moving(house);
    house.physics.fixedStep();
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<eng::Ray> rays;
    std::vector<float> lengths;
    for (int i = 0; i < 100; ++i) {
        const Vec3 target = moving.creatures[i % moving.creatures.size()]->transform().position() +
                            Vec3{0, 0.5f * u(rng), 0};
        const Vec3 from = target + Vec3{4 * u(rng), 0.4f * u(rng) + 0.3f, 4 * u(rng)};
        rays.push_back({from, glm::normalize(target - from)});
        lengths.push_back(glm::length(target - from) + 1);
    }
    int onCreature = 0, casts = 0;
    auto hundred = [&] {
        eng::RaycastHit hit;
        for (std::size_t i = 0; i < rays.size(); ++i) {
            ++casts;
            if (eng::Physics::raycast(rays[i], hit, lengths[i], eng::Layers::defaultRaycastMask(),
                                      eng::QueryTriggers::Ignore) &&
                hit && hit.collider.get()->gameObject().name == "creature")
                ++onCreature;
        }
    };
    for (auto _ : state) hundred();
    const double s = bench::medianSeconds(hundred, 400);
    state.counters["share_on_creature"] = onCreature / static_cast<double>(casts);
    bench::budget("raycasts_100_at_creatures", s * 1e3, "ms", 0.5);
    if (onCreature == 0) state.SkipWithError("no ray reached a creature");
}
BENCHMARK(BM_RaycastsAtCreatures100);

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
