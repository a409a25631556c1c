/*
 * Holds one 64-bit Mersenne Twister and the seed it started from. Integer, float and index draws
 * advance the same generator, so adding or removing one shifts the later results of a seeded run.
 */
#include "engine/core/Random.h"

namespace eng {

namespace {
struct State {
    std::uint64_t seed;
    std::mt19937_64 gen;
    // gen reads seed, so seed must stay declared first.
    State() : seed(std::random_device{}()), gen(seed) {}
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Random::seed(std::uint64_t s) {
    state().seed = s;
    state().gen.seed(s);
}

std::uint64_t Random::currentSeed() {
    return state().seed;
}

std::mt19937_64& Random::engine() {
    return state().gen;
}

int Random::range(int minInclusive, int maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(engine());
}

float Random::range(float minInclusive, float maxInclusive) {
    // Negated so that a NaN bound also returns minInclusive.
    if (!(maxInclusive > minInclusive)) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine());
}

std::size_t Random::index(std::size_t size) {
    if (size == 0) return 0;
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(engine());
}

}  // namespace eng
