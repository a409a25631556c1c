/*
 * Makes and shapes sound clips held as vectors of mono samples. Small objects for noise, filters,
 * resonators and the sawtooth handle one sample per call and keep their history between calls; the
 * buffer functions run them over a whole clip. Clips start in strike, crackle, whoosh or voice,
 * can then be mixed, filtered, clipped and given reverb, and get their level last, in finish or
 * finishLoop. Noise draws from the caller's Random by reference, so adding or removing one draw
 * changes what is drawn after it.
 */
#include "Synth.h"

#include <algorithm>
#include <array>

namespace assetgen::synth {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The edges must differ, or this divides by zero. With a above b the step falls: a = 1, b = 0, x =
// 0.25 gives t = 0.75.
float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

float noteHz(float semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

float Noise::pink() {
    // Paul Kellet's economy filter over white noise.
    const float w = white();
    b_[0] = 0.99886f * b_[0] + w * 0.0555179f;
    b_[1] = 0.99332f * b_[1] + w * 0.0750759f;
    b_[2] = 0.96900f * b_[2] + w * 0.1538520f;
    b_[3] = 0.86650f * b_[3] + w * 0.3104856f;
    b_[4] = 0.55000f * b_[4] + w * 0.5329522f;
    b_[5] = -0.7616f * b_[5] - w * 0.0168980f;
    // b_[6] still holds the previous sample's share here, so it must be updated after this sum.
    const float p = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362f;
    b_[6] = w * 0.115926f;
    return p * 0.11f;
}

float Noise::brown() {
    // Leaky integration keeps the walk from drifting away.
    brown_ = 0.995f * brown_ + white() * 0.1f;
    return brown_ * 3.0f;
}

// One draw has variance 1/3, so four add up to a deviation of 1.155, which 0.866 brings to 1. The
// result stays within about 3.46 either way.
float Noise::gauss() {
    float s = 0;
    for (int i = 0; i < 4; ++i) s += white();
    return s * 0.866f;
}

// Leaves the sample history alone, so a sweep can change the coefficients in mid-clip.
void Biquad::set(float b0, float b1, float b2, float a0, float a1, float a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

namespace {
// Holds filters under half the sample rate; the top is 9922.5 Hz.
float safeHz(float hz) {
    return std::clamp(hz, 10.0f, kRate * 0.45f);
}
}  // namespace

void Biquad::lowpass(float hz, float q) {
    const float w = kTwoPi * safeHz(hz) / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::highpass(float hz, float q) {
    const float w = kTwoPi * safeHz(hz) / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::bandpass(float hz, float q) {
    const float w = kTwoPi * safeHz(hz) / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

// A is the square root of the wanted gain, because numerator and denominator each apply it once:
// +6 dB gives A = 1.41, about 2 at the centre.
void Biquad::peak(float hz, float q, float gainDb) {
    const float A = std::pow(10.0f, gainDb / 40.0f);
    const float w = kTwoPi * safeHz(hz) / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    set(1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A);
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slot is filled first, or both would end up with the newest sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void OnePole::lowpass(float hz) {
    a_ = 1.0f - std::exp(-kTwoPi * safeHz(hz) / kRate);
}

void Resonator::set(float hz, float decay) {
    const float r = std::pow(0.001f, 1.0f / (std::max(decay, 0.002f) * kRate));
    const float w = kTwoPi * safeHz(hz) / kRate;
    c1_ = 2 * r * std::cos(w);
    c2_ = -r * r;
    gain_ = std::sin(w);  // a unit impulse rings at about unit amplitude
}

float Resonator::process(float x) {
    const float y = gain_ * x + c1_ * y1_ + c2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
}

namespace {
// Rounds off the saw's jump over the sample before it and the one after. With dt at 0 neither
// branch is taken, so the divisions are not reached.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
}  // namespace

float Saw::next(float hz) {
    const float dt = std::clamp(hz / kRate, 0.0f, 0.45f);
    const float v = 2 * phase_ - 1 - polyBlep(phase_, dt);
    phase_ += dt;
    // One subtraction is enough, since dt is at most 0.45.
    if (phase_ >= 1) phase_ -= 1;
    return v;
}

float expDecay(float t, float decay) {
    return t < 0 ? 0 : std::exp(-6.9078f * t / std::max(decay, 1e-4f));
}

// The sine reaches 1 just where the decay starts from 1, so the two meet without a step. A zero
// attack skips the sine and its division.
float attackDecay(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return std::sin(0.5f * kPi * t / attack);
    return expDecay(t - attack, decay);
}

float adsr(float t, float length, float attack, float release) {
    if (t < 0 || t > length) return 0;
    float g = 1;
    if (t < attack) g = std::sin(0.5f * kPi * t / attack);
    // The two fades multiply, so where they overlap the level stays below 1: length 0.2, attack
    // 0.05 and release 0.2 give 0.92 at t = 0.05.
    const float left = length - t;
    if (left < release) g *= std::sin(0.5f * kPi * left / release);
    return g;
}

void mixInto(Buffer& dst, const Buffer& src, int offset, float gain) {
    // Must come before the sums below, which turn offset into an unsigned value. A clip with a
    // negative offset is moved to the start, not cut.
    if (offset < 0) offset = 0;
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

// The argument type picks the overload: 1 shifts by one sample, 1.0f by 22050.
void mixInto(Buffer& dst, const Buffer& src, float offsetSeconds, float gain) {
    mixInto(dst, src, samplesFor(offsetSeconds), gain);
}

void scale(Buffer& b, float gain) {
    for (auto& s : b) s *= gain;
}

float peakOf(const Buffer& b) {
    float p = 0;
    for (float s : b) p = std::max(p, std::abs(s));
    return p;
}

float rmsOf(const Buffer& b) {
    double s = 0;
    for (float v : b) s += static_cast<double>(v) * v;
    return b.empty() ? 0.0f : static_cast<float>(std::sqrt(s / b.size()));
}

// Full scale stays at full scale, while quiet samples rise: drive 2 multiplies them by about 2.07.
// The drive must not be zero.
void softClip(Buffer& b, float drive) {
    const float norm = 1.0f / std::tanh(drive);
    for (auto& s : b) s = std::tanh(s * drive) * norm;
}

void lowpass(Buffer& b, float hz, float q) {
    Biquad f;
    f.lowpass(hz, q);
    for (auto& s : b) s = f.process(s);
}

void highpass(Buffer& b, float hz, float q) {
    Biquad f;
    f.highpass(hz, q);
    for (auto& s : b) s = f.process(s);
}

void bandpass(Buffer& b, float hz, float q) {
    Biquad f;
    f.bandpass(hz, q);
    for (auto& s : b) s = f.process(s);
}

void reverb(Buffer& b, float wet, float size, float damp, float tailSeconds) {
    b.resize(b.size() + samplesFor(tailSeconds), 0.0f);
    // Mutually prime delays (in samples at 22050 Hz), scaled by the room size.
    const std::array<int, 6> combBase{743, 797, 839, 887, 953, 1013};
    const std::array<int, 2> allBase{277, 113};
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0;
    };
    std::vector<Comb> combs;
    for (int d : combBase)
        combs.push_back({std::vector<float>(std::max(8, static_cast<int>(d * size)), 0.0f)});
    std::vector<std::vector<float>> alls;
    std::vector<std::size_t> allPos(allBase.size(), 0);
    for (int d : allBase) alls.emplace_back(std::max(4, static_cast<int>(d * size)), 0.0f);
    // Stays below 1 so that the echoes die out: 0.70 for a size of 0.2 or less, 0.908 for size 1,
    // at most 0.96.
    const float feedback = 0.70f + 0.26f * clamp01(size - 0.2f);
    for (auto& s : b) {
        const float in = s * 0.12f;
        float out = 0;
        for (auto& c : combs) {
            // Reading before writing makes the delay the full length of the line. The store is a
            // low-pass inside the loop, so a higher damp makes the treble fade sooner.
            const float y = c.line[c.pos];
            c.store = y * (1 - damp) + c.store * damp;
            c.line[c.pos] = in + c.store * feedback;
            c.pos = (c.pos + 1) % c.line.size();
            out += y;
        }
        for (std::size_t k = 0; k < alls.size(); ++k) {
            auto& line = alls[k];
            const float y = line[allPos[k]];
            line[allPos[k]] = out + y * 0.5f;
            out = y - out * 0.5f;
            allPos[k] = (allPos[k] + 1) % line.size();
        }
        s = s * (1 - wet * 0.5f) + out * wet;
    }
}

Buffer strike(Random& r, const std::vector<Mode>& modes, float length, float burst,
              float burstLowpassHz) {
    Noise n(r);
    std::vector<Resonator> res;
    std::vector<float> amps;
    for (const auto& m : modes) {
        res.emplace_back(m.hz, m.decay);
        amps.push_back(m.amp);
    }
    OnePole lp;
    lp.lowpass(burstLowpassHz);
    const int len = samplesFor(length), burstLen = std::max(1, samplesFor(burst));
    Buffer out(len, 0.0f);
    for (int i = 0; i < len; ++i) {
        float x = 0;
        // Noise is drawn only during the burst; after it the resonators ring on with no input.
        // burstLen is at least 1, so even a zero burst strikes them once.
        if (i < burstLen) x = lp.process(n.white()) * (1.0f - static_cast<float>(i) / burstLen);
        float y = 0;
        for (std::size_t k = 0; k < res.size(); ++k) y += res[k].process(x) * amps[k];
        out[i] = y;
    }
    return out;
}

Buffer crackle(Random& r, float length, float rate, float clickHz, float clickQ) {
    Noise n(r);
    const int len = samplesFor(length);
    Buffer out(len, 0.0f);
    Biquad f;
    f.bandpass(clickHz, clickQ);
    // The chance of a click at one sample: a rate of 200 per second gives about 0.009.
    const float p = rate / kRate;
    for (int i = 0; i < len; ++i) {
        float x = 0;
        if (r.uniform() < p) x = n.white() * (0.4f + r.uniform());
        out[i] = f.process(x);
    }
    return out;
}

Buffer whoosh(Random& r, float length, float fromHz, float toHz, float q) {
    Noise n(r);
    const int len = samplesFor(length);
    Buffer out(len, 0.0f);
    Biquad f;
    for (int i = 0; i < len; ++i) {
        const float t = static_cast<float>(i) / len;
        // Exponential glide: equal musical steps per unit of time.
        f.bandpass(fromHz * std::pow(toHz / fromHz, t), q);
        // The centre passes 800 Hz halfway from 200 to 3200, so both ends must be above zero. t
        // stays below 1, which keeps the sine from going negative under the fractional power.
        out[i] = f.process(n.pink() * 3.0f) * std::pow(std::sin(kPi * t), 1.5f);
    }
    return out;
}

Buffer voice(Random& r, const VoiceShape& v) {
    Noise n(r);
    Saw saw;
    saw.setPhase(r.uniform());
    const int len = samplesFor(v.length);
    std::vector<Biquad> formants(v.formants.size());
    OnePole tilt;
    tilt.lowpass(3000);
    Buffer out(len, 0.0f);
    float wander = 0, vibPhase = r.uniform() * kTwoPi, roughPhase = 0;
    for (int i = 0; i < len; ++i) {
        const float t = seconds(i), u = t / v.length;
        const float base = u < 0.3f ? lerp(v.pitchStart, v.pitchPeak, smoothstep(0, 0.3f, u))
                                    : lerp(v.pitchPeak, v.pitchEnd, smoothstep(0.3f, 1.0f, u));
        // A leaky random walk with a deviation of about 0.39 that forgets its past over some 1000
        // samples, or 45 ms. A jitter of 0.02 therefore moves the pitch by about 0.8 %.
        wander = 0.999f * wander + 0.03f * n.white();
        vibPhase += kTwoPi * v.vibratoHz / kRate;
        const float hz = base * (1 + v.vibratoDepth * std::sin(vibPhase) + v.jitter * wander);
        const float src = tilt.process(saw.next(hz)) * (1 - v.breath) + n.white() * v.breath;
        roughPhase += kTwoPi * v.roughHz / kRate;
        const float rough =
            1 - v.roughDepth * (0.5f + 0.5f * std::sin(roughPhase + n.white() * 0.5f));
        float y = 0;
        for (std::size_t k = 0; k < formants.size(); ++k) {
            const float q = k < v.formantQ.size() ? v.formantQ[k] : 8.0f;
            formants[k].bandpass(v.formants[k], q);
            // Higher formants count for less: the second by a half, the third by a third.
            y += formants[k].process(src) / static_cast<float>(k + 1);
        }
        out[i] = y * rough * adsr(t, v.length, v.attack, v.release);
    }
    return out;
}

// The order matters: the fades can bring a mean back, so it is removed after them, and the peak is
// set last because the earlier steps change it.
void finish(Buffer& b, float peak, float fadeIn, float fadeOut) {
    if (b.empty()) return;
    // A gentle high-pass takes out rumble below hearing and any offset; then the mean goes.
    Biquad hp;
    hp.highpass(25.0f);
    for (auto& s : b) s = hp.process(s);
    // Capped at half the clip so that the two fades never overlap in a short one.
    const int in = std::min<int>(samplesFor(fadeIn), static_cast<int>(b.size()) / 2);
    const int out = std::min<int>(samplesFor(fadeOut), static_cast<int>(b.size()) / 2);
    for (int i = 0; i < in; ++i) b[i] *= std::sin(0.5f * kPi * i / in);
    for (int i = 0; i < out; ++i) b[b.size() - 1 - i] *= std::sin(0.5f * kPi * i / out);
    double mean = 0;
    for (float s : b) mean += s;
    mean /= static_cast<double>(b.size());
    // Removing the mean under a window keeps the faded ends at zero.
    double wsum = 0;
    for (std::size_t i = 0; i < b.size(); ++i)
        wsum += std::sin(kPi * (static_cast<float>(i) + 0.5f) / b.size());
    // Scaled so that the window takes away exactly the sum of the samples. For a long clip k is
    // about 1.57 times the mean.
    const double k = mean * b.size() / std::max(wsum, 1.0);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] -= static_cast<float>(k * std::sin(kPi * (static_cast<float>(i) + 0.5f) / b.size()));
    const float p = peakOf(b);
    // A silent clip is left as it is, which avoids dividing by zero.
    if (p > 1e-9f) scale(b, peak / p);
}

// With 1000 samples and an overlap of 100 the result has 900. It ends on b[899] and starts close
// to b[900], the sample that followed it, and by out[99] it is back on b's own start.
Buffer closeLoop(const Buffer& b, int overlap) {
    const int n = static_cast<int>(b.size());
    overlap = std::clamp(overlap, 0, n / 2);
    Buffer out(b.begin(), b.end() - overlap);
    for (int i = 0; i < overlap; ++i) {
        const float u = 0.5f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(overlap);
        out[i] = b[i] * std::sin(u) + b[n - overlap + i] * std::cos(u);
    }
    return out;
}

void finishLoop(Buffer& b, float peak) {
    if (b.empty()) return;
    // The first pass only brings the filter to the state it has as the loop comes round.
    Biquad hp;
    hp.highpass(25.0f);
    for (float s : b) hp.process(s);
    for (auto& s : b) s = hp.process(s);
    double mean = 0;
    for (float s : b) mean += s;
    mean /= static_cast<double>(b.size());
    // A plain shift moves both ends equally and leaves the join intact, so the window used in
    // finish is not needed.
    for (auto& s : b) s -= static_cast<float>(mean);
    const float p = peakOf(b);
    if (p > 1e-9f) scale(b, peak / p);
}

}  // namespace assetgen::synth
