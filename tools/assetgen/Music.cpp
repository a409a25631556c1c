// The three music loops: drones, slow chords and sparse bell and piano notes. Everything is
// rendered into a circular buffer (a note ringing past the end sounds at the start), drone
// frequencies fit a whole number of cycles into the loop, and filters and the reverb run over
// the loop twice, so the track is periodic and loops without a seam.

#include "Music.h"

#include <algorithm>
#include <cmath>

#include "Generator.h"
#include "Synth.h"
#include "Wav.h"

namespace assetgen {

namespace {

using namespace synth;

struct Track {
    const char* name;
    float seconds;
    float rootHz;                            // the drone's root; chords sit an octave up
    std::vector<std::vector<float>> chords;  // semitones above the chord root, one per section
    std::vector<float> scale;                // semitones the bells choose from
    float bellsPerSecond;
    float bellOctave;  // octaves above the chord root
    float padCutoff;   // how bright the chords are
    float droneLevel, padLevel, bellLevel, windLevel;
};

const std::vector<Track>& tracks() {
    static const std::vector<Track> t = {
        // Main menu: D minor, Dm - Bbmaj7 - Gm/Bb - A.
        {"S155",
         64.0f,
         73.42f,
         {{0, 3, 7, 12}, {-2, 3, 7, 12}, {-2, 2, 5, 10}, {-5, -1, 4, 7}},
         {0, 2, 3, 5, 7, 8, 10, 12, 14, 15},
         0.22f,
         2.0f,
         900.0f,
         0.35f,
         0.5f,
         0.4f,
         0.06f},
        // First zone: C# phrygian, darker and emptier, more wind.
        {"S323",
         72.0f,
         69.30f,
         {{0, 3, 7, 12}, {1, 5, 8, 13}, {0, 3, 7, 10}, {-2, 2, 5, 10}},
         {0, 1, 3, 7, 8, 12},
         0.12f,
         1.0f,
         650.0f,
         0.5f,
         0.45f,
         0.35f,
         0.1f},
        // Finale: F major, a little brighter: F - Dm - Bbmaj7 - C.
        {"S166",
         60.0f,
         87.31f,
         {{0, 4, 7, 12}, {-3, 0, 4, 9}, {-7, -3, 0, 4}, {-5, -1, 2, 7}},
         {0, 2, 4, 7, 9, 12, 14, 16},
         0.4f,
         2.0f,
         1400.0f,
         0.3f,
         0.5f,
         0.5f,
         0.04f},
    };
    return t;
}

// A loop: what is added past its end wraps round to its start.
class LoopBuffer {
  public:
    explicit LoopBuffer(int n) : s_(static_cast<std::size_t>(n), 0.0f) {}
    void add(const Buffer& ev, float at, float gain) {
        const long n = static_cast<long>(s_.size());
        const long start = ((samplesFor(at) % n) + n) % n;
        for (std::size_t i = 0; i < ev.size(); ++i)
            s_[(start + static_cast<long>(i)) % n] += ev[i] * gain;
    }
    Buffer& samples() { return s_; }

  private:
    Buffer s_;
};

// The periodic steady state of a filter: a first pass over the loop only warms it up.
template <class F>
void periodicFilter(Buffer& b, F&& process) {
    for (float s : b) process(s);
    for (float& s : b) s = process(s);
}

void periodicReverb(Buffer& b, float wet, float size, float damp) {
    Buffer two(b.size() * 2);
    std::copy(b.begin(), b.end(), two.begin());
    std::copy(b.begin(), b.end(), two.begin() + static_cast<long>(b.size()));
    reverb(two, wet, size, damp, 0.0f);
    std::copy(two.begin() + static_cast<long>(b.size()), two.end(), b.begin());
}

// A frequency with a whole number of cycles in the loop.
double loopHz(double hz, double loopSeconds) {
    return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
}

// Root and fifth with slowly breathing harmonics; every partial and every swell repeats exactly
// with the loop.
void drone(LoopBuffer& out, Random& r, const Track& tr, int n) {
    const double L = tr.seconds;
    struct Partial {
        double hz;
        float amp;
        int lfoCycles;
        float lfoPhase, phase;
    };
    std::vector<Partial> parts;
    const double roots[] = {tr.rootHz, tr.rootHz * 1.5, tr.rootHz * 0.5,
                            tr.rootHz + 0.18};  // the last beats slowly against the root
    const float rootAmp[] = {1.0f, 0.5f, 0.6f, 0.7f};
    for (int k = 0; k < 4; ++k)
        for (int h = 1; h <= 12 && roots[k] * h < 1800; ++h)
            parts.push_back(
                {loopHz(roots[k] * h, L), rootAmp[k] / std::pow(static_cast<float>(h), 1.3f),
                 1 + static_cast<int>(r.next() % 3), r.uniform() * kTwoPi, r.uniform()});
    Buffer b(static_cast<std::size_t>(n), 0.0f);
    const int block = 64;  // the swells are slow: their gains change once a block
    for (const auto& p : parts) {
        const double step = p.hz / kRate;
        const float cw = std::cos(static_cast<float>(kTwoPi * step)),
                    sw = std::sin(static_cast<float>(kTwoPi * step));
        for (int i0 = 0; i0 < n; i0 += block) {
            const double t = static_cast<double>(i0) / kRate;
            const float lfo =
                p.amp *
                (0.55f +
                 0.45f * std::sin(static_cast<float>(kTwoPi * std::fmod(p.lfoCycles * t / L, 1.0)) +
                                  p.lfoPhase));
            // The phase is set from the sample number at each block and rotated within it, so
            // no error builds up and the loop closes exactly.
            const double cyc = p.phase + step * i0;
            const float th = static_cast<float>(kTwoPi * (cyc - std::floor(cyc)));
            float c = std::cos(th), sn = std::sin(th);
            for (int i = i0; i < std::min(n, i0 + block); ++i) {
                b[i] += lfo * sn;
                const float c2 = c * cw - sn * sw;
                sn = sn * cw + c * sw;
                c = c2;
            }
        }
    }
    out.add(b, 0, tr.droneLevel / std::max(peakOf(b), 1e-6f));
}

Buffer silence_(float len) {
    return Buffer(static_cast<std::size_t>(samplesFor(len)), 0.0f);
}

// One chord note: three detuned saws under a slowly opening low-pass.
Buffer padNote(Random& r, float hz, float len, float cutoff) {
    Buffer b = silence_(len);
    Biquad lp;
    for (float cents : {-7.0f, 0.0f, 7.0f}) {
        Saw s;
        s.setPhase(r.uniform());
        const float f = hz * std::pow(2.0f, cents / 1200.0f);
        for (auto& v : b) v += s.next(f) / 3.0f;
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds(static_cast<int>(i)), u = t / len;
        if (i % 32 == 0) lp.lowpass(cutoff * (0.6f + 0.6f * std::sin(kPi * u)), 0.7f);
        // Long, overlapping swells: each chord fades in while the last fades out.
        b[i] = lp.process(b[i]) * std::pow(std::sin(kPi * u), 2.0f);
    }
    return b;
}

// Piano-like: near-harmonic partials (a little stretched), the upper ones dying first.
Buffer pianoNote(Random& r, float hz, float decay) {
    const float len = decay + 0.1f;
    Buffer b(static_cast<std::size_t>(samplesFor(len)), 0.0f);
    for (int k = 1; k <= 8; ++k) {
        const float f = hz * k * std::sqrt(1 + 0.0004f * k * k);
        if (f > kRate * 0.45f) break;
        const float a = 1.0f / std::pow(static_cast<float>(k), 1.4f),
                    d = decay / (1 + 0.5f * (k - 1));
        const float w = kTwoPi * f / kRate, ph = r.uniform() * kTwoPi;
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] += a * std::sin(w * static_cast<float>(i) + ph) *
                    attackDecay(seconds(static_cast<int>(i)), 0.004f, d);
    }
    Noise n(r);
    OnePole lp;
    lp.lowpass(2500);
    for (int i = 0; i < samplesFor(0.01f); ++i)
        b[i] += lp.process(n.white()) * 0.2f * (1 - i / (0.01f * kRate));
    return b;
}

Buffer bellNote(float hz, float decay) {
    const float len = decay + 0.1f;
    Buffer b(static_cast<std::size_t>(samplesFor(len)), 0.0f);
    const float ratios[] = {1, 2.0f, 2.76f, 4.07f, 5.4f}, amps[] = {1, 0.35f, 0.4f, 0.15f, 0.1f};
    for (int k = 0; k < 5; ++k) {
        const float f = hz * ratios[k];
        if (f > kRate * 0.45f) continue;
        const float w = kTwoPi * f / kRate, d = decay / (1 + 0.8f * k);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] += amps[k] * std::sin(w * static_cast<float>(i)) *
                    attackDecay(seconds(static_cast<int>(i)), 0.003f, d);
    }
    return b;
}

void chords(LoopBuffer& out, Random& r, const Track& tr) {
    const float section = tr.seconds / static_cast<float>(tr.chords.size());
    const float chordRoot = tr.rootHz * 2;
    LoopBuffer pads(samplesFor(tr.seconds));
    for (std::size_t c = 0; c < tr.chords.size(); ++c) {
        const float start = section * static_cast<float>(c) - section * 0.3f, len = section * 1.6f;
        for (float semis : tr.chords[c]) {
            const float hz = chordRoot * std::pow(2.0f, semis / 12.0f);
            pads.add(padNote(r, hz, len, tr.padCutoff), start,
                     1.0f / static_cast<float>(tr.chords[c].size()));
        }
        // A low piano note marks each change of chord.
        pads.add(pianoNote(r, chordRoot * 0.5f * std::pow(2.0f, tr.chords[c][0] / 12.0f), 6.0f),
                 section * static_cast<float>(c) + 0.5f, 0.6f);
    }
    out.add(pads.samples(), 0, tr.padLevel / std::max(peakOf(pads.samples()), 1e-6f));
}

void bells(LoopBuffer& out, Random& r, const Track& tr) {
    const float section = tr.seconds / static_cast<float>(tr.chords.size());
    const float base = tr.rootHz * 2 * std::pow(2.0f, tr.bellOctave);
    LoopBuffer b(samplesFor(tr.seconds));
    float t = r.range(1.0f, 3.0f);
    while (t < tr.seconds) {
        const auto& chord = tr.chords[std::min<std::size_t>(static_cast<std::size_t>(t / section),
                                                            tr.chords.size() - 1)];
        // Mostly chord tones, sometimes a step of the scale between them.
        float semis = r.uniform() < 0.65f ? chord[r.next() % chord.size()]
                                          : tr.scale[r.next() % tr.scale.size()];
        while (semis < -2) semis += 12;
        const float hz = base * std::pow(2.0f, semis / 12.0f);
        const float vel = r.range(0.45f, 1.0f);
        if (r.uniform() < 0.55f)
            b.add(pianoNote(r, hz, r.range(3.0f, 5.0f)), t, vel);
        else
            b.add(bellNote(hz, r.range(3.5f, 6.0f)), t, vel * 0.8f);
        t += std::max(1.2f, -std::log(1 - r.uniform() * 0.95f) / tr.bellsPerSecond);
    }
    out.add(b.samples(), 0, tr.bellLevel / std::max(peakOf(b.samples()), 1e-6f));
}

void wind(LoopBuffer& out, Random& r, const Track& tr, int n) {
    Noise nz(r);
    Buffer b(static_cast<std::size_t>(n));
    for (auto& s : b) s = nz.white();
    Biquad bp;
    bp.bandpass(500, 0.8f);
    periodicFilter(b, [&](float x) { return bp.process(x); });
    const double L = tr.seconds;
    const float ph = r.uniform() * kTwoPi;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] *=
            0.5f + 0.5f * std::sin(static_cast<float>(kTwoPi * std::fmod(3.0 * t / L, 1.0)) + ph);
    }
    out.add(b, 0, tr.windLevel / std::max(peakOf(b), 1e-6f));
}

Buffer render(const Track& tr, std::uint32_t seed) {
    Random r(seed, tr.name);
    const int n = samplesFor(tr.seconds);
    LoopBuffer mix(n);
    drone(mix, r, tr, n);
    chords(mix, r, tr);
    bells(mix, r, tr);
    wind(mix, r, tr, n);
    Buffer& b = mix.samples();
    periodicReverb(b, 0.35f, 1.0f, 0.45f);
    Biquad hp;
    hp.highpass(30.0f);
    periodicFilter(b, [&](float x) { return hp.process(x); });
    double mean = 0;
    for (float s : b) mean += s;
    mean /= static_cast<double>(b.size());
    for (auto& s : b) s -= static_cast<float>(mean);
    const float p = peakOf(b);
    if (p > 1e-9f) scale(b, 0.7f / p);
    return b;
}

bool generateMusic(const Context& ctx, std::string& error) {
    for (const auto& tr : tracks()) {
        const auto file = ctx.outDir / "SoundManager" / "Music" / (std::string(tr.name) + ".wav");
        if (!writeWav(file, render(tr, ctx.seed), kRate, error)) return false;
    }
    return true;
}

const Registration registration{"music", &generateMusic};

}  // namespace

const std::vector<std::string>& musicTracks() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& t : tracks()) v.emplace_back(t.name);
        return v;
    }();
    return names;
}

std::vector<float> makeMusic(const std::string& name, std::uint32_t seed) {
    for (const auto& t : tracks())
        if (name == t.name) return render(t, seed);
    return {};
}

}  // namespace assetgen
