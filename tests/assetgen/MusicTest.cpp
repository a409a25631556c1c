/*
 * Checks the three generated music tracks as decoded audio: format, length, level, and whether the
 * end runs on into the start. The loop point is judged against the track's own waveform, not a
 * fixed limit. A second test compares the raw files with each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GeneratedKind.h"

namespace {

// Root mean square level of samples from up to, but not including, to. The range must not be
// empty, or it divides by zero.
float rms(const std::vector<float>& v, std::size_t from, std::size_t to) {
    double s = 0;
    for (std::size_t i = from; i < to; ++i) s += static_cast<double>(v[i]) * v[i];
    return static_cast<float>(std::sqrt(s / static_cast<double>(to - from)));
}

}  // namespace

TEST(Music, ThreeLongTracksThatLoopWithoutASeam) {
    const auto dir = test::GeneratedKind::dir("music") / "SoundManager" / "Music";
    for (const char* name : {"S155", "S323", "S166"}) {
        SCOPED_TRACE(name);
        const auto c = test::readClip(dir / (std::string(name) + ".wav"));
        // Stops here on a failed read, which gives rate 0, before the code below indexes into an
        // empty clip.
        ASSERT_EQ(c.rate, 22050);
        EXPECT_EQ(c.channels, 1);
        EXPECT_GE(c.seconds(), 45.0f);
        EXPECT_LE(c.seconds(), 90.0f);
        const auto& s = c.samples;
        float peak = 0;
        std::vector<float> steps;
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(s[i]));
            if (i) steps.push_back(std::abs(s[i] - s[i - 1]));
        }
        EXPECT_LT(peak, 0.99f) << "clipped";
        EXPECT_GT(rms(s, 0, s.size()), 0.03f) << "near silent";
        // Across the loop point the wave moves no more than it does between neighbours inside.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100),
                         steps.end());
        // The 99th percentile of the jumps between neighbouring samples. A few sharp attacks above
        // it therefore cannot loosen the limit for the loop point.
        const float p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.back() - s.front()), p99) << "a click at the loop point";
        // No fade at either end: the level runs on across the loop point.
        const std::size_t second = 22050;
        const float head = rms(s, 0, second), tail = rms(s, s.size() - second, s.size());
        // Together the two checks let neither end be more than 2.5 times as loud as the other.
        EXPECT_GT(head, 0.4f * tail);
        EXPECT_GT(tail, 0.4f * head);
    }
}

TEST(Music, TracksAreDifferentPieces) {
    const auto dir = test::GeneratedKind::dir("music") / "SoundManager" / "Music";
    const auto a = test::fileBytes(dir / "S155.wav"), b = test::fileBytes(dir / "S323.wav"),
               c = test::fileBytes(dir / "S166.wav");
    // Files that could not be read come back empty and equal, so two missing tracks fail here too.
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
}
