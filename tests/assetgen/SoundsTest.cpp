/*
 * Checks the generated one-shot and looped sounds against what the game needs of them. The clips
 * are decoded once into a map by index, and the tests read that map together with the generator's
 * catalogue, which supplies the group and the loop flag. The tests cover which indices exist,
 * format, length and loudness by group, clean ends, seams of looped clips, differences between
 * variants, and the shape of a few envelopes. The loop test also searches the game's JSON content
 * for clips that scenes play in a loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "GeneratedKind.h"
#include "Sounds.h"

namespace {

// Both ends are included: range(2, 5) gives 2, 3, 4 and 5.
std::set<int> range(int a, int b) {
    std::set<int> s;
    for (int i = a; i <= b; ++i) s.insert(i);
    return s;
}

// What the game asks for, typed from its own lists: the literal indices of every subsystem and
// of the interface, the step lists, the creatures' default sound lists and the pool the scenes
// draw their own sounds from.
std::set<int> indicesTheGameUses() {
    std::set<int> s = {1,   10,  12,  16,  17,  18,  19,  20,  21,  22,  28,  35,  44,  55,
                       56,  58,  60,  61,  63,  64,  66,  67,  68,  70,  80,  81,  82,  83,
                       84,  85,  89,  93,  95,  96,  102, 103, 105, 112, 114, 117, 118, 119,
                       120, 122, 123, 125, 127, 128, 129, 130, 131, 169, 171, 172, 173, 177,
                       178, 179, 185, 187, 190, 191, 195, 301, 306, 307, 308, 309, 310, 311,
                       322, 324, 325, 334, 347, 349, 351, 352, 356, 369};
    // Some of these ranges overlap the literals above, such as 16 to 18. The set keeps one of
    // each, so the lists need not be disjoint.
    for (auto r : {range(132, 139), range(141, 144), range(15, 18), range(2, 5), range(6, 9),
                   range(327, 332), range(357, 363), range(366, 368)})
        s.insert(r.begin(), r.end());
    // 155 is left out between two of these ranges because it is a music track and must not turn up
    // among the sounds.
    for (auto r :
         {range(11, 14), range(23, 27), range(29, 34), range(36, 55), range(71, 79), range(86, 88),
          range(90, 92), range(97, 101), range(106, 111), range(145, 154), range(156, 165),
          range(174, 176), range(180, 184), range(192, 194), range(196, 199)})
        s.insert(r.begin(), r.end());
    for (int i : {57,  59,  62,  65,  69,  94,  104, 113, 115, 116,
                  121, 124, 126, 140, 167, 168, 170, 186, 188, 189})
        s.insert(i);
    return s;
}

int indexOf(const std::filesystem::path& p) {
    const std::string n = p.stem().string();
    // "S12" gives 12. A name that does not start with S, or is only "S", gives -1. A name such as
    // "Sx" makes std::stoi throw.
    return n.size() > 1 && n[0] == 'S' ? std::stoi(n.substr(1)) : -1;
}

// Holds the decoded clips and the catalogue lookups that the tests share.
class Sounds : public ::testing::Test {
  protected:
    static const std::map<int, test::Clip>& clips() {
        // Filled on the first call and then kept for all tests, so generating and decoding happen
        // once. It is const, so one test cannot change the input of another.
        static const std::map<int, test::Clip> c = [] {
            std::map<int, test::Clip> m;
            for (const auto& e : std::filesystem::directory_iterator(
                     test::GeneratedKind::dir("sounds") / "SoundManager" / "Sounds"))
                m[indexOf(e.path())] = test::readClip(e.path());
            return m;
        }();
        return c;
    }
    static const char* groupOf(int index) {
        // An index missing from the catalogue gives an empty group, which matches no entry in the
        // table of expected ranges and so fails there.
        for (const auto& s : assetgen::soundCatalogue())
            if (s.index == index) return s.group;
        return "";
    }
    static bool isLoop(int index) {
        for (const auto& s : assetgen::soundCatalogue())
            if (s.index == index) return s.loop;
        return false;
    }
};

float peak(const std::vector<float>& v) {
    float p = 0;
    for (float s : v) p = std::max(p, std::abs(s));
    return p;
}

float rms(const std::vector<float>& v, std::size_t from, std::size_t to) {
    double s = 0;
    for (std::size_t i = from; i < to; ++i) s += static_cast<double>(v[i]) * v[i];
    // Returns 0 for an empty or reversed range instead of dividing by zero.
    return to > from ? static_cast<float>(std::sqrt(s / static_cast<double>(to - from))) : 0.0f;
}

}  // namespace

TEST_F(Sounds, EverySoundTheGameUsesIsThereOnceAndNothingElse) {
    std::set<int> written;
    for (const auto& [index, clip] : clips()) {
        // Files with other names share the key -1, so one failure here may stand for several
        // files.
        EXPECT_GT(index, 0) << "a file not named S<n>.wav";
        written.insert(index);
    }
    const auto expected = indicesTheGameUses();
    // Checked in both directions, one index at a time, so that a failure names the missing or
    // surplus sound.
    for (int i : expected) EXPECT_TRUE(written.count(i)) << "missing S" << i;
    for (int i : written) EXPECT_TRUE(expected.count(i)) << "unexpected S" << i;
    // Music indices are music, not one-shot sounds.
    for (int i : {155, 166, 323}) EXPECT_FALSE(written.count(i)) << i;
}

TEST_F(Sounds, AreMono16BitAt22050Hz) {
    for (const auto& [index, c] : clips()) {
        SCOPED_TRACE("S" + std::to_string(index));
        EXPECT_EQ(c.rate, 22050);
        EXPECT_EQ(c.channels, 1);
        EXPECT_EQ(c.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    }
}

// Each kind of sound has the length and loudness of its use: steps short and soft, clicks
// sharp and brief, creaks slow, creatures loud.
TEST_F(Sounds, EachGroupFitsItsUse) {
    struct Fit {
        float minSeconds, maxSeconds, minPeak, maxPeak;
    };
    // Shortest and longest length in seconds, then lowest and highest peak, where 1 is full scale.
    // A step must last 0.1 to 0.25 s and peak between 0.3 and 0.6. A new group in the catalogue
    // needs an entry here.
    const std::map<std::string, Fit> fits = {
        {"step", {0.1f, 0.25f, 0.3f, 0.6f}},     {"click", {0.01f, 0.06f, 0.3f, 0.6f}},
        {"ratchet", {0.08f, 0.2f, 0.3f, 0.6f}},  {"tap", {0.08f, 0.3f, 0.3f, 0.8f}},
        {"slide", {0.2f, 0.5f, 0.3f, 0.6f}},     {"page", {0.3f, 0.7f, 0.3f, 0.6f}},
        {"ui", {0.2f, 0.7f, 0.3f, 0.6f}},        {"whoosh", {0.4f, 1.2f, 0.3f, 0.6f}},
        {"spirit", {1.0f, 3.0f, 0.5f, 0.9f}},    {"shimmer", {0.5f, 2.2f, 0.5f, 0.9f}},
        {"chime", {0.4f, 1.6f, 0.5f, 0.9f}},     {"negative", {0.25f, 0.8f, 0.5f, 0.9f}},
        {"magic", {0.2f, 3.0f, 0.5f, 0.95f}},    {"ice", {0.8f, 1.8f, 0.7f, 0.95f}},
        {"creature", {0.6f, 3.0f, 0.7f, 0.95f}}, {"strike", {0.4f, 0.9f, 0.7f, 0.95f}},
        {"hurt", {0.3f, 1.8f, 0.5f, 0.9f}},      {"creak", {0.8f, 1.6f, 0.5f, 0.95f}},
        {"house", {0.5f, 1.6f, 0.5f, 0.9f}},     {"door", {0.4f, 2.0f, 0.5f, 0.95f}},
        {"drawer", {0.3f, 1.4f, 0.5f, 0.9f}},    {"latch", {0.15f, 0.8f, 0.5f, 0.9f}},
        {"mechanism", {0.1f, 1.5f, 0.4f, 0.9f}}, {"bell", {2.0f, 4.0f, 0.5f, 0.9f}},
        {"stone", {0.4f, 3.5f, 0.5f, 0.95f}},    {"impact", {0.4f, 1.2f, 0.5f, 0.95f}},
        {"ambience", {0.8f, 5.0f, 0.5f, 0.95f}}, {"fire", {0.3f, 2.0f, 0.4f, 0.95f}},
        {"special", {0.8f, 4.0f, 0.5f, 0.95f}},
    };
    for (const auto& [index, c] : clips()) {
        const std::string group = groupOf(index);
        SCOPED_TRACE("S" + std::to_string(index) + " (" + group + ")");
        auto it = fits.find(group);
        // ASSERT, because the iterator is dereferenced below. It ends the whole test, so the clips
        // after this one are not looked at.
        ASSERT_NE(it, fits.end()) << "no expectation for this group";
        EXPECT_GE(c.seconds(), it->second.minSeconds);
        EXPECT_LE(c.seconds(), it->second.maxSeconds);
        EXPECT_GE(peak(c.samples), it->second.minPeak);
        EXPECT_LE(peak(c.samples), it->second.maxPeak);
    }
    // The fixed uses, by index, whatever group the catalogue gives them.
    for (int i : {2,  3,   4,   5,   6,   7,   8,   9,   15,  16,  17,
                  18, 141, 142, 143, 144, 327, 328, 329, 330, 331, 332}) {
        // These limits hold even if the catalogue moves a step to a group with looser ones. A
        // missing index makes at() throw, which gtest reports as a failure.
        EXPECT_LE(clips().at(i).seconds(), 0.25f) << "step S" << i;
        EXPECT_LE(peak(clips().at(i).samples), 0.6f) << "step S" << i;
    }
    EXPECT_LT(clips().at(127).seconds(), 0.06f) << "the button click";
    for (int i : {130, 131}) EXPECT_LE(clips().at(i).seconds(), 1.0f) << "monologue whoosh S" << i;
}

TEST_F(Sounds, DoNotClipAndEndQuietlyWithoutOffset) {
    for (const auto& [index, c] : clips()) {
        SCOPED_TRACE("S" + std::to_string(index));
        const auto& s = c.samples;
        // Keeps the front, back and tail reads below inside the clip.
        ASSERT_GT(s.size(), 100u);
        EXPECT_LT(peak(s), 0.99f) << "clipped";
        double mean = 0;
        for (float v : s) mean += v;
        // The average of a clean wave is near 0. A constant shift would move it away and cause a
        // click whenever the sound starts or stops.
        mean /= static_cast<double>(s.size());
        EXPECT_LT(std::abs(mean), 0.003) << "DC offset";
        if (isLoop(index)) continue;  // runs on into its own start instead
        EXPECT_LT(std::abs(s.front()), 0.01f) << "starts with a click";
        EXPECT_LT(std::abs(s.back()), 0.01f) << "ends with a click";
        const std::size_t tail = 44;  // the last 2 ms
        EXPECT_LT(rms(s, s.size() - tail, s.size()), 0.02f) << "cut off, not faded";
    }
}

// The clips every looping source of the scenes plays, by index.
std::set<int> clipsTheScenesLoop() {
    std::set<int> out;
    // A lambda cannot name itself, so it takes itself as the first argument in order to recurse.
    const auto walk = [&out](const auto& self, const nlohmann::json& j) -> void {
        if (j.is_object()) {
            const auto clip = j.find("clip");
            const auto loop = j.find("loop");
            // An object counts only if it has a string "clip" and a "loop" that is true. The type
            // checks come first because get would throw on another type.
            if (clip != j.end() && clip->is_string() && loop != j.end() && loop->is_boolean() &&
                loop->get<bool>()) {
                const std::string c = clip->get<std::string>();
                if (const auto at = c.rfind("Sounds/S"); at != std::string::npos)
                    out.insert(std::stoi(c.substr(at + 8)));
            }
        }
        // Goes on into objects as well as arrays, also below an object that matched, so sources at
        // any depth are found.
        if (j.is_structured())
            for (const auto& v : j) self(self, v);
    };
    for (const auto& f : std::filesystem::recursive_directory_iterator(GH_CONTENT_DIR))
        if (f.path().extension() == ".json") {
            std::ifstream in(f.path());
            // With exceptions turned off, a file that is not valid JSON gives a discarded value.
            // That is neither an object nor an array, so the walk passes over it.
            walk(walk, nlohmann::json::parse(in, nullptr, false));
        }
    return out;
}

// Looped with fades, a wind gusted and a growl clicked once a clip: the looped clips run on
// across the loop point, and the winds hold their level through the clip.
TEST_F(Sounds, LoopedClipsRunOnWithoutASeam) {
    // Also played once, where a fade-in matters more: the flamethrower and the chains.
    const std::set<int> playedOnceToo = {20, 43};
    // Ties the scenes to the catalogue: a clip that a scene loops must be marked as a loop there,
    // apart from the two exceptions.
    for (int index : clipsTheScenesLoop())
        EXPECT_TRUE(isLoop(index) || playedOnceToo.count(index))
            << "S" << index << " is looped by a scene but made with fades";
    for (const auto& [index, c] : clips()) {
        if (!isLoop(index)) continue;
        SCOPED_TRACE("S" + std::to_string(index));
        const auto& s = c.samples;
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        // Puts the 99th percentile of the steps between neighbours in its place without a full
        // sort. The jump from the last sample to the first may not exceed it.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100),
                         steps.end());
        EXPECT_LE(std::abs(s.back() - s.front()), steps[steps.size() * 99 / 100])
            << "a click at the loop point";
    }
    for (int wind : {158, 168}) {
        const auto& s = clips().at(wind).samples;
        // Splits the clip into quarters; up to three samples left over at the end are ignored.
        const std::size_t q = s.size() / 4;
        // Samples lie within -1 to 1, so no level exceeds 1 and the first quarter replaces both
        // starting values unless it is silent.
        float lo = 1, hi = 0;
        for (int k = 0; k < 4; ++k) {
            const float r = rms(s, k * q, (k + 1) * q);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        EXPECT_LT(hi, 2.5f * lo) << "S" << wind << " swells within its loop";
        // Through the loop point the wind blows on: no fade out and in, no dip.
        std::vector<float> join(s.end() - 220, s.end());
        // Puts the last 220 samples before the first 220, about 10 ms each at 22050 Hz, just as
        // they follow each other when the clip loops.
        join.insert(join.end(), s.begin(), s.begin() + 220);
        // A fade at either end would pull the level of this short stretch below half of the clip's
        // average.
        EXPECT_GT(rms(join, 0, join.size()), 0.5f * rms(s, 0, s.size()))
            << "S" << wind << " dips at its loop point";
    }
}

// The four steps of a floor are four takes of one sound, not one file four times.
TEST_F(Sounds, VariantsOfOneUseDifferSlightly) {
    const std::vector<std::vector<int>> sets = {
        {141, 142, 143, 144},           {15, 16, 17, 18},     {2, 3, 4, 5},    {6, 7, 8, 9},
        {327, 328, 329, 330, 331, 332}, {357, 358, 359, 360}, {361, 362, 363}, {366, 367, 368}};
    for (const auto& set : sets) {
        // Compares each pair once, since b starts after a.
        for (std::size_t a = 0; a < set.size(); ++a)
            for (std::size_t b = a + 1; b < set.size(); ++b) {
                const auto& x = clips().at(set[a]);
                const auto& y = clips().at(set[b]);
                SCOPED_TRACE("S" + std::to_string(set[a]) + " and S" + std::to_string(set[b]));
                EXPECT_NE(x.samples, y.samples);
                // The lengths may differ by less than 40% of the longer one: 0.20 s and 0.13 s
                // pass, as 0.07 is below 0.08.
                EXPECT_LT(std::abs(x.seconds() - y.seconds()),
                          0.4f * std::max(x.seconds(), y.seconds()));
            }
    }
}

// A heal swells up; a click is over almost at once.
TEST_F(Sounds, EnvelopesHaveTheirShape) {
    const auto& heal = clips().at(191).samples;
    const std::size_t n = heal.size();
    // The first fifth must be quieter than the stretch from there to the middle.
    EXPECT_LT(rms(heal, 0, n / 5), rms(heal, n / 5, n / 2)) << "the heal shimmer rises";
    const auto& click = clips().at(127).samples;
    // 110 samples are 5 ms at 22050 Hz. The clip must be at least that long, or the unsigned
    // subtraction below wraps round.
    const std::size_t ms5 = 110;
    // The first 5 ms must be more than four times as loud as the last 5 ms.
    EXPECT_GT(rms(click, 0, ms5), 4 * rms(click, click.size() - ms5, click.size()))
        << "the click is sharp";
    const auto& creak = clips().at(11).samples;
    // Compares the first tenth with the middle fifth. In a clip of 1000 samples that is 0 to 100
    // against 400 to 600.
    EXPECT_LT(rms(creak, 0, creak.size() / 10),
              rms(creak, creak.size() * 2 / 5, creak.size() * 3 / 5))
        << "a creak builds up";
}

TEST(SoundCatalogue, UnknownIndexGivesNoSound) {
    // 0 is no sound and 155 belongs to the music, so both give nothing. 127 shows that a known
    // index does give samples.
    EXPECT_TRUE(assetgen::makeSound(0, 1).empty());
    EXPECT_TRUE(assetgen::makeSound(155, 1).empty());
    EXPECT_FALSE(assetgen::makeSound(127, 1).empty());
}
