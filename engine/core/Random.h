#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one source of chance for the whole game (creature timing, chance sounds, scrambles).
// Seeded once from the system at start; `seed` makes a run repeatable, so tests and the
// console can fix it. Nothing else in the game may seed a generator of its own.
class Random {
  public:
    static void seed(std::uint64_t s);
    static std::uint64_t currentSeed();

    // Integer in [minInclusive, maxInclusive]; returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxInclusive);
    // Float in [minInclusive, maxInclusive).
    static float range(float minInclusive, float maxInclusive);
    static float value01() { return range(0.0f, 1.0f); }
    static bool chance(float probability) { return value01() < probability; }
    // Index into a container of `size` elements; 0 when size is 0.
    static std::size_t index(std::size_t size);

    // The generator itself, for std algorithms such as std::shuffle.
    static std::mt19937_64& engine();
};

}  // namespace eng
