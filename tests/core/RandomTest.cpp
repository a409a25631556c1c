/*
 * Checks that the static random generator replays the same values from the same seed, and that
 * draws stay within their ranges, upper end included for integers but not for floats.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using eng::Random;

TEST(Random, SameSeedSameRunAndRangesHold) {
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) {
            const int n = Random::range(2, 5);
            EXPECT_GE(n, 2);
            EXPECT_LE(n, 5);
            const float f = Random::range(-1.0f, 1.0f);
            EXPECT_GE(f, -1.0f);
            EXPECT_LT(f, 1.0f);
            // The sum folds both draws into one number, so one comparison covers both kinds.
            v.push_back(static_cast<float>(n) + f);
        }
        return v;
    };
    Random::seed(42);
    const auto a = draw();
    Random::seed(42);
    EXPECT_EQ(a, draw());
    EXPECT_EQ(Random::currentSeed(), 42u);
    // Empty and reversed ranges give their lower end instead of undefined behaviour.
    EXPECT_EQ(Random::range(3, 3), 3);
    EXPECT_EQ(Random::range(7, 1), 7);
    EXPECT_EQ(Random::index(0), 0u);
}
