#pragma once

// Building blocks of the generated sounds and music: noise, filters, resonators, voices,
// envelopes, a small reverb and the finishing chain every clip goes through. Mono float
// samples at one fixed rate; everything is driven by an assetgen::Random, so a clip is a pure
// function of its seed.

#include <cmath>
#include <cstdint>
#include <vector>

#include "Generator.h"

namespace assetgen::synth {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

using Buffer = std::vector<float>;

inline int samplesFor(float seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
inline float seconds(int sample) {
    return static_cast<float>(sample) / kRate;
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
float clamp01(float v);
float smoothstep(float a, float b, float x);
// Frequency of a note counted in semitones from A4 (440 Hz).
float noteHz(float semitonesFromA4);

// White, pink and brown noise from one random stream.
class Noise {
  public:
    explicit Noise(Random& r) : r_(r) {}
    float white() { return r_.uniform() * 2.0f - 1.0f; }
    float pink();
    float brown();
    // Roughly normal, mean 0, deviation 1.
    float gauss();

  private:
    Random& r_;
    float b_[7] = {};
    float brown_ = 0;
};

// RBJ biquad; coefficients may be changed every sample for sweeps.
class Biquad {
  public:
    void lowpass(float hz, float q = 0.707f);
    void highpass(float hz, float q = 0.707f);
    void bandpass(float hz, float q);  // unity gain at the centre
    void peak(float hz, float q, float gainDb);
    float process(float x);
    void reset() { x1_ = x2_ = y1_ = y2_ = 0; }

  private:
    void set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePole {
  public:
    void lowpass(float hz);
    float process(float x) { return y_ += a_ * (x - y_); }

  private:
    float a_ = 1, y_ = 0;
};

// A decaying mode: rings at `hz` for about `decay` seconds (to -60 dB) when struck.
class Resonator {
  public:
    Resonator() = default;
    Resonator(float hz, float decay) { set(hz, decay); }
    void set(float hz, float decay);
    float process(float x);

  private:
    float c1_ = 0, c2_ = 0, gain_ = 0, y1_ = 0, y2_ = 0;
};

// A band-limited sawtooth (PolyBLEP), the source of voices and pads.
class Saw {
  public:
    float next(float hz);
    void setPhase(float p) { phase_ = p; }

  private:
    float phase_ = 0;
};

struct Mode {
    float hz, amp, decay;  // decay: seconds to -60 dB
};

// Envelopes, all taking the time t in seconds.
float expDecay(float t, float decay);  // 1 at t = 0, -60 dB at `decay`
float attackDecay(float t, float attack, float decay);
float adsr(float t, float length, float attack, float release);  // flat sustain between

// Buffer helpers.
void mixInto(Buffer& dst, const Buffer& src, int offset, float gain = 1.0f);
void mixInto(Buffer& dst, const Buffer& src, float offsetSeconds, float gain = 1.0f);
void scale(Buffer& b, float gain);
float peakOf(const Buffer& b);
float rmsOf(const Buffer& b);
void softClip(Buffer& b, float drive);
void lowpass(Buffer& b, float hz, float q = 0.707f);
void highpass(Buffer& b, float hz, float q = 0.707f);
void bandpass(Buffer& b, float hz, float q);

// A small room: combs and all-passes in the manner of the classic Schroeder design. The buffer
// grows by `tailSeconds` so the tail is not cut.
void reverb(Buffer& b, float wet, float size, float damp, float tailSeconds);

// Excitation and modal bodies: a short noise burst through a bank of resonators.
Buffer strike(Random& r, const std::vector<Mode>& modes, float length, float burst,
              float burstLowpassHz);
// Sparse random clicks (grit, crackle, chains, skitter): `rate` per second on average.
Buffer crackle(Random& r, float length, float rate, float clickHz, float clickQ);
// Bandpassed noise whose centre glides from `fromHz` to `toHz` under a sine-shaped swell.
Buffer whoosh(Random& r, float length, float fromHz, float toHz, float q);

// A voice: a glottal sawtooth with jitter, shaped by parallel formants. `pitch(t)` gives the
// fundamental in Hz, `formants` three (or more) centre frequencies, `breath` the share of noise.
struct VoiceShape {
    float length = 1.0f;
    float pitchStart = 120, pitchPeak = 130, pitchEnd = 100;  // glide through a peak at 30 %
    float vibratoHz = 5, vibratoDepth = 0.02f;                // depth as a ratio of the pitch
    float jitter = 0.02f;                                     // random pitch wander
    float roughHz = 0, roughDepth = 0;                        // amplitude flutter (growls)
    float breath = 0.2f;
    std::vector<float> formants{600, 1000, 2500};
    std::vector<float> formantQ{6, 8, 10};
    float attack = 0.05f, release = 0.2f;
};
Buffer voice(Random& r, const VoiceShape& v);

// The end of every clip: no DC, quiet ends, a fixed peak.
void finish(Buffer& b, float peak, float fadeIn = 0.003f, float fadeOut = 0.02f);
// A clip played on a loop: the last `overlap` samples are faded into the first ones (at equal
// power), so the end runs on into the start without a seam; the clip is that much shorter.
Buffer closeLoop(const Buffer& b, int overlap);
// As `finish`, for a loop: no fades, and the high-pass run to its periodic steady state, so
// the join stays seamless.
void finishLoop(Buffer& b, float peak);

}  // namespace assetgen::synth
