// The game's one-shot sounds, synthesised: steps, doors, mechanisms, creatures, magic and the
// interface. Each index has a recipe and a few parameters, so variants of one use (the four
// steps of a floor) come from one recipe with slightly different numbers and their own noise.

#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Generator.h"
#include "Synth.h"
#include "Wav.h"

namespace assetgen {

namespace {

using namespace synth;

// The catalogue fills these by position, so the order of the fields matters: {0.8f, 0.04f, 1} is
// pitch, length, variant. A row that leaves out the last number gets variant 0.
struct P {
    float pitch = 1;  // a ratio on the recipe's own frequencies
    float len = 1;    // length in seconds where the recipe takes one, else a ratio
    int var = 0;      // a recipe's own switch between related sounds
};

using Recipe = Buffer (*)(Random&, const P&);

// ---- small pieces shared by the recipes ----

Buffer silence(float len) {
    // The length goes through samplesFor, the same conversion the recipes use for start times, so
    // buffers made here from equal lengths have equal sizes and can be walked with one index.
    return Buffer(static_cast<std::size_t>(samplesFor(len)), 0.0f);
}

// A sine that starts at once (or after `attack`) and rings down.
Buffer tone(float hz, float len, float attack, float decay, float glideTo = 0) {
    // A glideTo of 0 means a fixed pitch. Otherwise the pitch moves by equal ratios in equal
    // times: from 1800 to 3200 Hz it passes 2400 at the halfway point, which the ear takes as a
    // steady slide.
    Buffer b = silence(len);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds(static_cast<int>(i));
        const float f = glideTo > 0 ? hz * std::pow(glideTo / hz, t / len) : hz;
        // The phase is summed sample by sample instead of being computed from f and t. With a
        // moving frequency, sin(2 pi f t) would run at the wrong pitch, since the change of f
        // would be multiplied by the whole time so far.
        phase += kTwoPi * f / kRate;
        b[i] = std::sin(phase) * attackDecay(t, attack, decay);
    }
    return b;
}

// Additive bell: partial ratios, relative amplitudes and decays.
Buffer bell(float hz, float decay, const std::vector<float>& ratios, const std::vector<float>& amps,
            float len, float attack = 0.002f) {
    // The two lists must be equally long, as amps is read with the index that walks ratios. The
    // result is the plain sum of the partials and may exceed 1; the level is set at the end, in
    // makeSound.
    Buffer b = silence(len);
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        const float f = hz * ratios[k];
        // Partials close to half the sample rate are dropped, because above that half they would
        // fold back as false lower tones. High bells therefore have fewer partials, not wrong
        // ones.
        if (f > kRate * 0.45f) continue;
        // Upper partials die sooner, as in a struck body: the first keeps the full decay, the
        // second gets 1/1.9 of it and the fourth 1/3.7.
        const float d = decay / (1.0f + 0.9f * static_cast<float>(k));
        const float w = kTwoPi * f / kRate;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float t = seconds(static_cast<int>(i));
            b[i] += amps[k] * std::sin(w * static_cast<float>(i)) * attackDecay(t, attack, d);
        }
    }
    return b;
}

// The partials are not whole multiples of hz, which makes the tone ring like a struck bar instead
// of humming like a string or a pipe.
Buffer glock(float hz, float decay, float len) {
    return bell(hz, decay, {1, 2.76f, 5.40f, 8.93f}, {1, 0.45f, 0.2f, 0.08f}, len);
}
// Partials lie closer together than in glock and the upper ones are stronger, so the same note
// sounds thinner and more brittle.
Buffer glass(float hz, float decay, float len) {
    return bell(hz, decay, {1, 2.32f, 4.25f, 6.63f}, {1, 0.5f, 0.3f, 0.15f}, len);
}
Buffer churchBell(Random& r, float hz, float decay, float len) {
    // The first partial lies an octave below hz and the second on hz itself. Since bell() shortens
    // later partials, the longer decay makes up for it: the one on hz rings for 1.6/1.9, about
    // 0.84, of the decay asked for.
    Buffer b = bell(hz, decay * 1.6f, {0.5f, 1, 1.19f, 1.5f, 2, 2.5f, 3, 4.2f, 5.4f},
                    {0.5f, 1, 0.6f, 0.35f, 0.6f, 0.3f, 0.25f, 0.15f, 0.08f}, len);
    // A short, high burst for the clapper's contact. Without it the bell would be sines alone,
    // with no noise of its own from r.
    mixInto(b, strike(r, {{hz * 6.1f, 0.3f, 0.05f}, {hz * 8.3f, 0.2f, 0.04f}}, 0.1f, 0.004f, 6000),
            0, 0.5f);
    return b;
}

// Struck bodies: modes scaled by `hz` (the first mode).
Buffer metal(Random& r, float hz, float decay, float len) {
    // Each mode is a frequency, a level and a decay. The fifth mode lasts only 0.3 of the first,
    // so the clang is bright at the start and settles into its lowest pitch.
    return strike(r,
                  {{hz, 1, decay},
                   {hz * 2.59f, 0.8f, decay * 0.8f},
                   {hz * 4.21f, 0.55f, decay * 0.6f},
                   {hz * 6.27f, 0.35f, decay * 0.45f},
                   {hz * 8.3f, 0.2f, decay * 0.3f}},
                  len, 0.002f, 7000);
}
Buffer wood(Random& r, float hz, float decay, float len, float bright = 2500) {
    // Fewer modes than metal() and a faster loss of the upper ones. Callers lower `bright` for
    // heavy or muffled wood and raise it for a sharp knock, without having to touch the modes.
    return strike(r,
                  {{hz, 1, decay},
                   {hz * 2.27f, 0.7f, decay * 0.75f},
                   {hz * 4.0f, 0.45f, decay * 0.5f},
                   {hz * 6.5f, 0.2f, decay * 0.3f}},
                  len, 0.004f, bright);
}
Buffer stoneHit(Random& r, float hz, float decay, float len) {
    Buffer b = strike(
        r, {{hz, 1, decay}, {hz * 2.6f, 0.6f, decay * 0.6f}, {hz * 5.6f, 0.4f, decay * 0.3f}}, len,
        0.005f, 2500);
    // The grit is broken stone on top of the pitched knock. It is held to 0.12 s, or to the whole
    // hit if that is shorter, and fades as it goes, so it belongs to the impact and does not trail
    // behind it.
    Buffer grit = crackle(r, std::min(len, 0.12f), 1500, 3200, 1.2f);
    for (std::size_t i = 0; i < grit.size(); ++i)
        grit[i] *= expDecay(seconds(static_cast<int>(i)), 0.1f);
    mixInto(b, grit, 0, 0.5f);
    return b;
}
Buffer click1(Random& r, float hz, float len = 0.03f) {
    // The longest mode decays in 15 ms, so the default 30 ms holds nearly the whole click. hz
    // names the middle mode; one lies at half of it and one at 1.55 times.
    return strike(r, {{hz, 1, 0.012f}, {hz * 1.55f, 0.6f, 0.009f}, {hz * 0.5f, 0.4f, 0.015f}}, len,
                  0.0008f, 9000);
}

// Noise shaped by a per-sample gain and filter centre.
template <class Gain, class Centre>
Buffer shapedNoise(Random& r, float len, float q, Gain gain, Centre centre, bool pink = false) {
    // gain and centre are called once per sample with the time in seconds, so lambdas can sweep
    // the filter or follow another buffer. A template keeps those calls direct, which matters at
    // this rate.
    Noise n(r);
    Biquad f;
    Buffer b = silence(len);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds(static_cast<int>(i));
        // Only the filter's setting is renewed here, while the same f runs through the whole clip,
        // so a moving centre glides.
        f.bandpass(centre(t), q);
        // The gain comes after the filter, so an envelope that has closed also silences whatever
        // the filter is still ringing with.
        b[i] = f.process(pink ? n.pink() * 3.0f : n.white()) * gain(t);
    }
    return b;
}

// Slow random wobble (0..1), for friction, wind and grinding.
Buffer wobble(Random& r, float len, float hz) {
    Noise n(r);
    Biquad f;
    f.lowpass(hz, 0.6f);
    Buffer b = silence(len);
    // Runs the filter for a tenth of a second before its output is used. A filter this slow starts
    // from rest, and without the warm-up each wobble would begin close to its middle value.
    for (int warm = 0; warm < kRate / 10; ++warm) f.process(n.white());
    for (auto& s : b) s = f.process(n.white());
    // A low cutoff lets through very little noise, so the curve is stretched by its own peak
    // before it is moved to 0..1 around 0.5. The floor avoids dividing by zero on a silent or
    // empty buffer.
    const float p = std::max(peakOf(b), 1e-6f);
    for (auto& s : b) s = 0.5f + 0.5f * s / p;
    return b;
}

// Mixes `src` in with its peak at `relative` times the peak already in `dst`, so parts of very
// different raw levels keep the balance the recipe asks for.
void mixScaled(Buffer& dst, const Buffer& src, float at, float relative) {
    // With a peak of 0.8 in dst, 0.2 in src and relative 0.5, the gain is 0.5 * 0.8 / 0.2 = 2, and
    // src goes in with a peak of 0.4. The peak of dst is read before mixing, so the order of calls
    // changes the balance.
    const float ps = peakOf(src), pd = peakOf(dst);
    // A silent src would mean dividing by zero and has nothing to add. A silent dst is handled
    // below by taking its peak as 1, so `relative` is then the level itself.
    if (ps < 1e-9f) return;
    mixInto(dst, src, at, relative * (pd > 1e-9f ? pd : 1.0f) / ps);
}

Buffer withEnvelope(Buffer b, float attack, float release) {
    // The length is measured from the buffer and not taken from the recipe, so the release ends on
    // the last sample even if an earlier step changed the size.
    const float len = seconds(static_cast<int>(b.size()));
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] *= adsr(seconds(static_cast<int>(i)), len, attack, release);
    return b;
}

// Sparkles: short sine partials on a pentatonic set above `base`, gliding by `glide` over the
// length; the shimmer of heals and magic.
Buffer sparkles(Random& r, float base, float len, float rate, float glide, float decay = 0.25f) {
    static const float steps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26, 28};
    // The extra `decay` leaves room for partials that start near the end of `len`, so they can
    // ring down.
    Buffer b = silence(len + decay);
    // At least one partial sounds however short the clip is. A rate of 30 over 1.2 s gives 36 of
    // them.
    const int count = std::max(1, static_cast<int>(rate * len));
    for (int k = 0; k < count; ++k) {
        const float start = r.uniform() * len;
        // Each partial keeps its own pitch; the glide comes from later ones being placed higher or
        // lower. With glide 1.35, one that starts halfway is raised by the square root of that,
        // about 1.16.
        const float g = std::pow(glide, start / len);
        // The 13 must match the number of entries in steps. They are semitones above base, over a
        // little more than two octaves.
        const float hz = base * std::pow(2.0f, steps[r.next() % 13] / 12.0f) * g;
        Buffer t = tone(hz, decay * 1.5f, 0.01f, decay * r.range(0.6f, 1.2f));
        mixInto(b, t, start, r.range(0.3f, 1.0f));
    }
    return b;
}

Buffer voicePair(Random& r, const VoiceShape& v, float ratio, float second) {
    // Both voices draw from the same stream one after the other, so their noise differs and they
    // do not merge into one. Only the pitches are scaled; the formants stay, so it sounds like one
    // throat with two tones.
    Buffer a = voice(r, v);
    VoiceShape w = v;
    w.pitchStart *= ratio;
    w.pitchPeak *= ratio;
    w.pitchEnd *= ratio;
    mixInto(a, voice(r, w), 0, second);
    return a;
}

// ---- steps ----

Buffer stepAny(Random& r, const P& p) {
    const float len = p.len;
    Buffer b = strike(
        r, {{85 * p.pitch, 1, 0.07f}, {150 * p.pitch, 0.5f, 0.05f}, {260 * p.pitch, 0.3f, 0.035f}},
        len, 0.006f, 700);
    // The sole's scuff, with its envelope shifted by 15 ms so that it follows the thud. The
    // lowpass below then dulls both together, which keeps this step neutral enough for floors
    // without a sound of their own.
    Buffer scuff = shapedNoise(
        r, len, 0.8f, [&](float t) { return attackDecay(t - 0.015f, 0.01f, 0.06f); },
        [&](float) { return 700 * p.pitch; });
    mixInto(b, scuff, 0, 0.25f);
    lowpass(b, 1100);
    return b;
}

Buffer stepWood(Random& r, const P& p) {
    Buffer b = wood(r, 190 * p.pitch, 0.09f, p.len, 3000);
    // A second, softer knock 35 to 50 ms later, at a slightly different pitch, so that the step
    // has two contacts and not one.
    mixInto(b, wood(r, 205 * p.pitch, 0.06f, p.len, 2000), r.range(0.035f, 0.05f), 0.45f);
    // The second knock is as long as the first but starts later, so its end lies past p.len; the
    // resize holds the clip at p.len.
    b.resize(static_cast<std::size_t>(samplesFor(p.len)));
    return b;
}

Buffer stepStone(Random& r, const P& p) {
    // Two very short high modes give the hard tick of a sole and the 140 Hz mode gives the weight.
    // The grit mixed in afterwards is nearly as loud as the hit, which sets this floor apart from
    // wood.
    Buffer b = strike(r,
                      {{1800 * p.pitch, 0.6f, 0.015f},
                       {2900 * p.pitch, 0.4f, 0.012f},
                       {140 * p.pitch, 1, 0.035f}},
                      p.len, 0.002f, 6000);
    Buffer grit = crackle(r, 0.09f, 1100, 3500 * p.pitch, 1.4f);
    for (std::size_t i = 0; i < grit.size(); ++i)
        grit[i] *= expDecay(seconds(static_cast<int>(i)) - 0.005f, 0.09f);
    mixInto(b, grit, 0, 0.9f);
    return b;
}

Buffer stepMetal(Random& r, const P& p) {
    Buffer b = metal(r, 420 * p.pitch, 0.22f, p.len);
    // The thud of the foot itself stays at 90 Hz: p.pitch changes the plate and not the person
    // walking on it.
    mixInto(b, strike(r, {{90, 1, 0.05f}}, 0.1f, 0.005f, 600), 0, 0.8f);
    // The second ring, 445 against 420 Hz, starts 40 ms later while the first still sounds, and
    // the two beat against each other.
    mixInto(b, metal(r, 445 * p.pitch, 0.12f, p.len * 0.7f), 0.04f, 0.35f);
    return b;
}

Buffer stepMouse(Random& r, const P& p) {
    Buffer b = silence(p.len);
    float at = 0.004f;
    // Three or four tiny ticks for the paws, each 0.18 quieter than the one before: 1, 0.82, 0.64,
    // 0.46.
    const int n = 3 + static_cast<int>(r.next() % 2);
    // A tick lasts 20 ms, so none starts unless it fits. In a 0.1 s clip the last may start just
    // before 0.08 s, which can leave out the fourth.
    for (int k = 0; k < n && at < p.len - 0.02f; ++k) {
        mixInto(b,
                strike(r,
                       {{3800 * p.pitch * r.range(0.9f, 1.1f), 1, 0.006f},
                        {5200 * p.pitch, 0.5f, 0.004f}},
                       0.02f, 0.0015f, 9000),
                at, 1.0f - 0.18f * static_cast<float>(k));
        at += r.range(0.022f, 0.038f);
    }
    return b;
}

// ---- interface ----

Buffer click(Random& r, const P& p) {
    // Variant 0 adds a higher, quieter click 16 ms later, like a button going down and springing
    // back; other variants are a single click. The resize then gives both kinds the exact length
    // of the catalogue.
    Buffer b = click1(r, 2400 * p.pitch, p.len);
    if (p.var == 0) mixInto(b, click1(r, 2800 * p.pitch, 0.02f), 0.016f, 0.5f);
    b.resize(static_cast<std::size_t>(samplesFor(p.len)), 0.0f);
    return b;
}

Buffer ratchet(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // An odd variant gets four clicks and an even one three. At 22 ms apart the fourth starts at
    // 66 ms and ends at 96 ms, which still fits the shortest clip of 0.11 s.
    const int n = 3 + p.var % 2;
    for (int k = 0; k < n; ++k)
        mixInto(b, click1(r, 2000 * p.pitch * r.range(0.97f, 1.03f)), 0.022f * k, 1.0f - 0.12f * k);
    mixInto(b, tone(900 * p.pitch, 0.1f, 0.002f, 0.06f), 0.0f, 0.15f);
    return b;
}

Buffer tap(Random& r, const P& p) {
    return wood(r, 380 * p.pitch, 0.05f, p.len, 2500);
}

Buffer stoneKnock(Random& r, const P& p) {
    return stoneHit(r, 160 * p.pitch, 0.07f, p.len);
}

Buffer slide(Random& r, const P& p) {
    // The uneven rub of one surface on another: this slow curve scales the noise below, so the
    // slide catches and lets go at random.
    Buffer fr = wobble(r, p.len, 35);
    Buffer b = shapedNoise(
        r, p.len, 2.0f,
        [&](float t) {
            // The index is clamped because samplesFor(t) may round up past the last sample of the
            // curve. The same guard is used wherever a lambda reads a wobble by time.
            return fr[std::min<std::size_t>(samplesFor(t), fr.size() - 1)] *
                   adsr(t, p.len - 0.04f, 0.05f, 0.1f);
        },
        [&](float t) { return 1000 * p.pitch * (1 + 0.1f * t); });
    // The tile meets its stop 60 ms before the end, as the rub dies out. The length must therefore
    // be more than 0.06 s; the shortest caller, the closing drawer, asks for 0.18.
    mixInto(b, wood(r, 420 * p.pitch, 0.04f, 0.08f), p.len - 0.06f, 0.25f);
    return b;
}

Buffer page(Random& r, const P& p) {
    // The centre falls from 3200 to 1600 Hz within 0.3 s and then stays, because clamp01 holds the
    // ratio at 1 for longer clips.
    Buffer b = shapedNoise(
        r, p.len, 0.9f, [&](float t) { return attackDecay(t, 0.05f, 0.22f); },
        [&](float t) { return 3200 * p.pitch * (1 - 0.5f * clamp01(t / 0.3f)); });
    Buffer cr = crackle(r, p.len, 260, 4200, 1.0f);
    for (std::size_t i = 0; i < cr.size(); ++i)
        cr[i] *= attackDecay(seconds(static_cast<int>(i)), 0.04f, 0.3f);
    mixInto(b, cr, 0, 0.6f);
    // The page landing: a lower puff that starts halfway through, so it moves with the length of
    // the clip.
    Buffer flop = shapedNoise(
        r, 0.2f, 1.0f, [&](float t) { return attackDecay(t, 0.01f, 0.1f); },
        [&](float) { return 1400 * p.pitch; });
    mixInto(b, flop, p.len * 0.5f, 0.5f);
    return b;
}

Buffer uiOpen(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // Variant 1 leaves out the air and keeps only the two notes, which turns an opening panel into
    // a soft confirmation.
    if (p.var == 0) mixInto(b, whoosh(r, 0.3f, 400 * p.pitch, 1800 * p.pitch, 1.2f), 0, 0.4f);
    // 659 and then 988 Hz, a rising fifth. uiClose plays the same two notes the other way round,
    // so the pair is heard as open and shut; change them together.
    mixInto(b, tone(659 * p.pitch, p.len, 0.005f, 0.25f), 0.03f, 0.5f);
    mixInto(b, tone(988 * p.pitch, p.len, 0.005f, 0.22f), 0.10f, 0.4f);
    return b;
}

Buffer uiClose(Random& r, const P& p) {
    // Starts from the whoosh and not from silence, so the buffer is first 0.28 s long at most by
    // request; the resize at the end sets the catalogue's length.
    Buffer b = whoosh(r, 0.28f, 1600 * p.pitch, 400 * p.pitch, 1.2f);
    scale(b, 0.4f);
    mixInto(b, tone(988 * p.pitch, p.len, 0.005f, 0.18f), 0.02f, 0.4f);
    mixInto(b, tone(659 * p.pitch, p.len, 0.005f, 0.22f), 0.09f, 0.5f);
    b.resize(static_cast<std::size_t>(samplesFor(p.len)), 0.0f);
    return b;
}

// The only recipe without noise: r is there because every recipe must fit the Recipe signature.
// Two saw notes, the second lower, start at 0.01 and 0.15 s and last 0.12 s each.
Buffer uiError(Random& /*r*/, const P& p) {
    Buffer b = silence(p.len);
    for (int k = 0; k < 2; ++k) {
        Saw s;
        const float hz = (k ? 185 : 220) * p.pitch, at = 0.01f + 0.14f * k;
        // The loop is bounded by the buffer as well as by the note, since a shorter p.len would
        // otherwise let the second note write past the end.
        for (int i = samplesFor(at); i < samplesFor(at + 0.12f) && i < static_cast<int>(b.size());
             ++i)
            b[i] += s.next(hz) * adsr(seconds(i) - at, 0.12f, 0.005f, 0.03f);
    }
    lowpass(b, 1500);
    return b;
}

Buffer inventory(Random& r, const P& p) {
    // A faster wobble than in slide(), which breaks pink noise into the rustle of cloth. The thump
    // after 50 ms and the faint click stand for a bag and its buckle.
    Buffer fr = wobble(r, p.len, 60);
    Buffer b = shapedNoise(
        r, p.len, 0.7f,
        [&](float t) {
            return fr[std::min<std::size_t>(samplesFor(t), fr.size() - 1)] *
                   attackDecay(t, 0.04f, 0.3f);
        },
        [&](float) { return 1500 * p.pitch; }, true);
    mixInto(b,
            strike(r, {{120 * p.pitch, 1, 0.08f}, {260 * p.pitch, 0.4f, 0.05f}}, 0.2f, 0.006f, 800),
            0.05f, 0.6f);
    mixInto(b, click1(r, 3000), 0.02f, 0.2f);
    return b;
}

Buffer softWhoosh(Random& r, const P& p) {
    // Variant 0 rises and the others fall, and the sparkles are told to glide the same way.
    // Variant 2 is the falling one with a reverb on top.
    const float from = p.var == 0 ? 350 : 1500, to = p.var == 0 ? 1600 : 300;
    Buffer b = whoosh(r, p.len, from * p.pitch, to * p.pitch, 1.8f);
    mixInto(b, sparkles(r, 1200 * p.pitch, p.len * 0.8f, 10, p.var == 0 ? 1.3f : 0.75f, 0.12f),
            0.05f, 0.05f);
    if (p.var == 2) reverb(b, 0.4f, 0.8f, 0.4f, 0.3f);
    return b;
}

// ---- voices of spirits and the girl ----

Buffer whisper(Random& r, const P& p) {
    // The three formants of each of five vowels. A syllable picks one row, so the whisper has the
    // colour of speech without any words.
    static const float vowels[][3] = {{300, 870, 2240},
                                      {530, 1840, 2480},
                                      {730, 1090, 2440},
                                      {270, 2290, 3010},
                                      {570, 840, 2410}};
    Buffer b = silence(p.len);
    Noise n(r);
    float at = 0.05f;
    // Syllables start from 0.05 s until 0.15 s before the end, so a clip of 0.2 s or less holds
    // none. One that starts late is cut by the buffer check in the inner loop.
    while (at < p.len - 0.15f) {
        const float syl = r.range(0.09f, 0.16f);
        // About one syllable in four is a consonant, noise above 4500 Hz, in place of a vowel.
        const bool hiss = r.uniform() < 0.25f;
        const auto& v = vowels[r.next() % 5];
        // New filters for each syllable, so the ringing of the last vowel does not leak into the
        // next.
        Biquad f[3];
        Biquad hp;
        hp.highpass(4500);
        for (int k = 0; k < 3; ++k) f[k].bandpass(v[k] * p.pitch, 6);
        for (int i = samplesFor(at); i < samplesFor(at + syl) && i < static_cast<int>(b.size());
             ++i) {
            const float u = (seconds(i) - at) / syl, x = n.white();
            const float y = hiss
                                ? hp.process(x) * 0.5f
                                : f[0].process(x) + f[1].process(x) * 0.6f + f[2].process(x) * 0.3f;
            // The half sine is zero at both ends of the syllable, which hides the sudden change of
            // filters between syllables.
            b[i] += y * std::sin(kPi * u);
        }
        at += syl + r.range(0.0f, 0.06f);
    }
    reverb(b, 0.45f, 0.9f, 0.5f, 0.6f);
    // Applied after the reverb, so the echo fades out too and is not cut off.
    return withEnvelope(b, 0.1f, 0.3f);
}

Buffer spirit(Random& r, const P& p) {
    Buffer b = silence(p.len);
    const float notes[] = {-12, -9, -5, 2};  // A3 C4 E4 B4
    // Four notes, each as two sines 0.12 semitones apart. At 220 Hz that is a difference of about
    // 1.5 Hz, so every note swells and sinks slowly. Eight voices at 0.12 add up to just under 1.
    for (float n : notes)
        for (float det : {-0.06f, 0.06f}) {
            const float hz0 = noteHz(n + det) * p.pitch;
            // Random starting phases keep the sines from lining up at the first sample and beating
            // in step.
            float ph = r.uniform() * kTwoPi;
            for (std::size_t i = 0; i < b.size(); ++i) {
                const float t = seconds(static_cast<int>(i));
                // var 1 glides up a fourth: a bound soul set free.
                const float hz =
                    p.var == 1 ? hz0 * std::pow(1.335f, smoothstep(0, p.len * 0.8f, t)) : hz0;
                ph += kTwoPi * hz / kRate;
                b[i] += std::sin(ph) * 0.12f * adsr(t, p.len, p.len * 0.3f, p.len * 0.5f);
            }
        }
    // A copy with its own length: the whisper starts 0.1 s in and takes 80% of the clip, so it
    // sits within the chord.
    P w = p;
    w.len = p.len * 0.8f;
    Buffer wh = whisper(r, w);
    mixInto(b, wh, 0.1f, 0.25f);
    mixInto(b, sparkles(r, 880 * p.pitch, p.len * 0.7f, 8, p.var == 1 ? 1.5f : 1.1f, 0.3f), 0.2f,
            0.08f);
    reverb(b, 0.5f, 0.95f, 0.4f, 0.8f);
    // The clip is meant to be longer than p.len, to let the reverb ring out: 1.4 s in the
    // catalogue gives 2.0 s of sound.
    b.resize(static_cast<std::size_t>(samplesFor(p.len + 0.6f)), 0.0f);
    return b;
}

// ---- magic and rewards ----

// var: 0 rising heal, 1 falling, 2 dark rising (mask), 3 dark falling
Buffer shimmer(Random& r, const P& p) {
    // The variant is read as two switches: even rises and odd falls, and from 2 up the set is
    // dark. So 3 is dark and falling.
    const bool rising = p.var % 2 == 0, dark = p.var >= 2;
    const float base = (dark ? 440 : 523) * p.pitch;
    Buffer b = sparkles(r, base, p.len, dark ? 22 : 30, rising ? 1.35f : 0.7f, 0.25f);
    Buffer pad = silence(p.len);
    // A chord an octave below the sparkles: root, fifth and a third, which is minor (1.19) in the
    // dark variants and major (1.26) in the others.
    for (float ratio : {1.0f, 1.5f, dark ? 1.19f : 1.26f}) {
        float ph = 0;
        for (std::size_t i = 0; i < pad.size(); ++i) {
            const float t = seconds(static_cast<int>(i)), u = t / p.len;
            // u runs from 0 to 1, so the pad climbs to 1.2 times its pitch or sinks to 0.8 of it
            // by the end, in the same direction as the sparkles.
            const float g = rising ? std::pow(1.2f, u) : std::pow(0.8f, u);
            ph += kTwoPi * base * 0.5f * ratio * g / kRate;
            pad[i] += std::sin(ph) *
                      adsr(t, p.len, rising ? p.len * 0.6f : 0.05f, rising ? 0.3f : p.len * 0.8f);
        }
    }
    mixInto(b, pad, 0, 0.12f);
    if (dark)
        mixInto(b, whoosh(r, p.len * 0.8f, rising ? 300 : 1200, rising ? 1200 : 300, 1.5f), 0,
                0.35f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float u = seconds(static_cast<int>(i)) / p.len;
        // A rising shimmer starts at 0.4 of its level and is full at 70% of the length; a falling
        // one is loud from the first sample and dies by its own decays.
        b[i] *= rising ? 0.4f + 0.6f * smoothstep(0, 0.7f, u) : 1.0f;
    }
    reverb(b, 0.35f, 0.7f, 0.3f, 0.4f);
    return b;
}

Buffer energy(Random& r, const P& p) {
    Buffer b = silence(p.len);
    const float notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    // Notes enter 80 ms apart and each rings on under the next, so a chord builds up. The sparkles
    // join as the last note falls, at about the same time.
    for (int k = 0; k < 4; ++k)
        mixInto(b, glock(noteHz(notes[k]) * p.pitch, 0.5f, p.len), 0.08f * k, 0.6f);
    mixInto(b, sparkles(r, 1046 * p.pitch, 0.6f, 25, 1.4f, 0.2f), 0.2f, 0.25f);
    reverb(b, 0.3f, 0.6f, 0.3f, 0.3f);
    return b;
}

// Pickups and rewards. var: 0 bright two notes, 1 soft two notes, 2 crystal arpeggio,
// 3 crystal out (falling), 4 right crystal (major third up), 5 give back right (fifth down)
Buffer chime(Random& r, const P& p) {
    Buffer b = silence(p.len);
    switch (p.var) {
        case 0:
            // noteHz counts semitones from A4, so 10 and 17 are G5 and D6: a rising fifth. The
            // second note comes 70 ms later and a little softer.
            mixInto(b, glock(noteHz(10) * p.pitch, 0.5f, p.len), 0, 0.7f);
            mixInto(b, glock(noteHz(17) * p.pitch, 0.45f, p.len), 0.07f, 0.6f);
            break;
        case 1:
            mixInto(b, glock(noteHz(7) * p.pitch, 0.4f, p.len), 0, 0.5f);
            mixInto(b, glock(noteHz(14) * p.pitch, 0.35f, p.len), 0.08f, 0.4f);
            break;
        case 2:
            // Notes 12, 16 and 20, each a major third above the last, 60 ms apart. Equal steps
            // give the arpeggio no home note, which suits a crystal.
            for (int k = 0; k < 3; ++k)
                mixInto(b, glass(noteHz(12 + 4 * k) * p.pitch, 0.7f, p.len), 0.06f * k, 0.5f);
            break;
        case 3:
            mixInto(b, glass(noteHz(14) * p.pitch, 0.5f, p.len), 0, 0.6f);
            mixInto(b, glass(noteHz(7) * p.pitch, 0.6f, p.len), 0.09f, 0.6f);
            break;
        case 4:
            // From 7 to 11 is four semitones up; the wrong answers use negative() with falling
            // tones, so the ear can tell right from wrong by direction.
            mixInto(b, glass(noteHz(7) * p.pitch, 0.7f, p.len), 0, 0.6f);
            mixInto(b, glass(noteHz(11) * p.pitch, 0.7f, p.len), 0.12f, 0.6f);
            mixInto(b, sparkles(r, 1400 * p.pitch, 0.4f, 20, 1.3f, 0.2f), 0.15f, 0.2f);
            break;
        // Takes variant 5 and any number without a case of its own.
        default:
            mixInto(b, glass(noteHz(14) * p.pitch, 0.6f, p.len), 0, 0.6f);
            mixInto(b, glass(noteHz(7) * p.pitch, 0.8f, p.len), 0.14f, 0.6f);
            break;
    }
    reverb(b, 0.2f, 0.5f, 0.3f, 0.2f);
    return b;
}

Buffer keyJingle(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // Six small metal hits with random pitch, time and level within the first 0.3 s, so the keys
    // of a bunch do not strike in step. One clear bell note on top marks it as a reward.
    for (int k = 0; k < 6; ++k)
        mixInto(b, metal(r, r.range(2300, 3600) * p.pitch, r.range(0.06f, 0.14f), 0.2f),
                r.range(0.0f, 0.3f), r.range(0.4f, 1.0f));
    mixInto(b, glock(noteHz(19) * p.pitch, 0.35f, 0.5f), 0.12f, 0.5f);
    return b;
}

Buffer coin(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // Variant 1 pours six coins and the other drops one that bounces once.
    const int n = p.var == 1 ? 6 : 2;
    float at = 0;
    for (int k = 0; k < n; ++k) {
        mixInto(b,
                bell(2900 * p.pitch * r.range(0.95f, 1.05f), 0.35f, {1, 1.41f, 1.93f, 2.41f},
                     {1, 0.7f, 0.5f, 0.3f}, 0.5f),
                at, 1.0f / (1.0f + 0.3f * k));
        // The gaps shrink as coins settle: 0.16, 0.144, 0.128, 0.112 and 0.096 s put the sixth at
        // 0.64 s. The levels fall as well, from 1 to 1/2.5 = 0.4.
        at += (p.var == 1 ? 0.16f : 0.09f) * (1.0f - 0.1f * k);
    }
    return b;
}

Buffer crystalIn(Random& r, const P& p) {
    Buffer b = glass(noteHz(7) * p.pitch, 0.25f, p.len);
    scale(b, 0.5f);
    mixInto(b, click1(r, 3200), 0, 0.4f);
    Buffer hum = silence(p.len);
    // 220 and 221.5 Hz beat about one and a half times a second, and 330 adds a fifth, so the
    // seated crystal hums as if alive. The envelope starts 50 ms late, behind the click.
    for (float hz : {220.0f, 221.5f, 330.0f}) {
        for (std::size_t i = 0; i < hum.size(); ++i) {
            const float t = seconds(static_cast<int>(i));
            hum[i] +=
                std::sin(kTwoPi * hz * p.pitch * t) * adsr(t - 0.05f, p.len - 0.1f, 0.35f, 0.5f);
        }
    }
    mixInto(b, hum, 0, 0.18f);
    reverb(b, 0.3f, 0.7f, 0.3f, 0.3f);
    return b;
}

Buffer negative(Random& r, const P& p) {
    Buffer b = silence(p.len);
    if (p.var == 0) {  // two dull falling tones
        // Two notes a semitone apart, falling, from A3 down. The lowpass at the end of this branch
        // takes away the brightness, and it is not applied to the other variants.
        mixInto(b, tone(noteHz(-12) * p.pitch, 0.4f, 0.01f, 0.3f), 0, 0.6f);
        mixInto(b, tone(noteHz(-13) * p.pitch, 0.5f, 0.01f, 0.35f), 0.16f, 0.6f);
        mixInto(b, wood(r, 140 * p.pitch, 0.08f, 0.2f, 900), 0, 0.4f);
        lowpass(b, 900);
    } else if (p.var == 1) {  // dull thunk and a sinking tone
        mixInto(
            b,
            strike(r, {{110 * p.pitch, 1, 0.12f}, {260 * p.pitch, 0.4f, 0.07f}}, 0.3f, 0.006f, 900),
            0, 1);
        // The pitch sinks from 200 to 140 Hz, so even the single thunk has a downward end.
        mixInto(b, tone(200 * p.pitch, 0.45f, 0.02f, 0.35f, 140 * p.pitch), 0.05f, 0.3f);
    } else {  // a jammed mechanism: clunk and rattle
        // The last branch takes variant 2 and above: a short clang, a low thud and 0.12 s of
        // rattle, with no tone that could be heard as an answer.
        mixInto(b, metal(r, 300 * p.pitch, 0.09f, 0.3f), 0, 0.8f);
        mixInto(b, strike(r, {{90 * p.pitch, 1, 0.08f}}, 0.2f, 0.006f, 800), 0, 0.7f);
        Buffer rat = crackle(r, 0.12f, 300, 2200 * p.pitch, 2.0f);
        mixInto(b, rat, 0.03f, 0.6f);
    }
    return b;
}

// ---- spells ----

// var: 0 arm (rising), 1 disarm (falling), 2 fire the ball
Buffer iceMagic(Random& r, const P& p) {
    // Arming and firing share the rising form; only variant 1 falls.
    const bool up = p.var != 1;
    Buffer b = sparkles(r, 1568 * p.pitch, p.len * 0.8f, 40, up ? 1.5f : 0.65f, 0.15f);
    Buffer hiss = shapedNoise(
        r, p.len, 1.0f,
        [&](float t) {
            return adsr(t, p.len * 0.9f, up ? p.len * 0.5f : 0.02f, up ? 0.1f : p.len * 0.6f);
        },
        [&](float t) {
            // The hiss climbs from 3500 to 6500 Hz or drops from 6000 to 3000 over the clip,
            // following the sparkles.
            return (up ? 3500 + 3000 * t / p.len : 6000 - 3000 * t / p.len) * p.pitch;
        });
    mixInto(b, hiss, 0, 0.4f);
    if (p.var == 2) {
        // The shot is laid over the arming sound: air rushing from high to low as the ball leaves,
        // and a dull thud beneath it.
        mixInto(b, whoosh(r, p.len * 0.8f, 3000 * p.pitch, 400 * p.pitch, 1.0f), 0, 1.2f);
        mixInto(b, strike(r, {{80, 1, 0.15f}}, 0.3f, 0.01f, 500), 0, 0.6f);
    }
    reverb(b, 0.25f, 0.6f, 0.3f, 0.3f);
    return b;
}

// var: 0 into the mouse (squeaks, shrinking), 1 back to the hero (growing)
Buffer mouseMagic(Random& r, const P& p) {
    Buffer b = whoosh(r, 0.5f, 3000 * p.pitch, 400 * p.pitch, 0.8f);
    // The rush is shaped again with a fast start, then doubled, so the change is felt at once and
    // the later parts stand out in its fading end.
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] *= attackDecay(seconds(static_cast<int>(i)), 0.02f, 0.4f) * 2;
    if (p.var == 0) {
        // Two short upward squeaks while the whoosh fades. The way back has a low tone growing
        // from 80 to 200 Hz instead, so small and large are told apart by register.
        mixInto(b, tone(1800 * p.pitch, 0.09f, 0.005f, 0.08f, 3200 * p.pitch), 0.25f, 0.35f);
        mixInto(b, tone(2000 * p.pitch, 0.08f, 0.005f, 0.07f, 3400 * p.pitch), 0.38f, 0.3f);
    } else {
        mixInto(b, tone(80 * p.pitch, 0.5f, 0.1f, 0.4f, 200 * p.pitch), 0.05f, 0.8f);
    }
    mixInto(b, sparkles(r, 1046 * p.pitch, 0.5f, 24, p.var == 0 ? 1.6f : 0.7f, 0.15f), 0.05f,
            0.25f);
    reverb(b, 0.2f, 0.5f, 0.3f, 0.2f);
    // Ends the clip at p.len, cutting or filling as needed, after the reverb and the whoosh have
    // had their say in the length.
    b.resize(static_cast<std::size_t>(samplesFor(p.len)), 0.0f);
    return b;
}

// var: 0 put on, 1 taken off
Buffer mantle(Random& r, const P& p) {
    const bool on = p.var == 0;
    Buffer b = whoosh(r, 0.55f, (on ? 250 : 900) * p.pitch, (on ? 900 : 250) * p.pitch, 0.8f);
    Buffer pad = silence(p.len);
    // Root, fifth and octave, far below A4: 55, about 82 and 110 Hz. With no third the chord is
    // neither bright nor sad.
    for (float n : {-36.0f, -29.0f, -24.0f}) {
        float ph = 0;
        for (std::size_t i = 0; i < pad.size(); ++i) {
            const float t = seconds(static_cast<int>(i));
            ph += kTwoPi * noteHz(n) * p.pitch / kRate;
            // Put on, the hum swells and fades over 0.4 s at either end; taken off, it is at its
            // fullest almost at once and only dies away.
            pad[i] += std::sin(ph) *
                      (on ? adsr(t, p.len, 0.4f, 0.4f) : attackDecay(t, 0.02f, p.len * 0.8f));
        }
    }
    mixInto(b, pad, on ? 0.1f : 0.0f, 0.25f);
    mixInto(b, sparkles(r, 660 * p.pitch, p.len * 0.6f, 12, on ? 1.2f : 0.8f, 0.3f), 0.1f, 0.08f);
    reverb(b, 0.35f, 0.8f, 0.4f, 0.4f);
    return b;
}

// Portal and jump sounds. var: 0 falling vwoom, 1 rising then falling, 2 whoosh and a landing
// on wood, 3 magic whoosh with sparkles
Buffer portal(Random& r, const P& p) {
    // The air moves with the tone below: up for variant 1, down for the others.
    Buffer b = whoosh(r, p.len * 0.9f, (p.var == 1 ? 300 : 2000) * p.pitch,
                      (p.var == 1 ? 2400 : 250) * p.pitch, 1.1f);
    Buffer v = silence(p.len);
    float ph = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const float t = seconds(static_cast<int>(i)), u = t / p.len;
        const float hz =
            p.var == 1 ? 110 * std::pow(2.0f, 1.5f * std::sin(kPi * u)) : 220 * std::pow(0.25f, u);
        ph += kTwoPi * hz * p.pitch / kRate;
        v[i] = (std::sin(ph) + 0.3f * std::sin(2 * ph)) * adsr(t, p.len, 0.1f, p.len * 0.5f);
    }
    mixInto(b, v, 0, p.var == 3 ? 0.2f : 0.6f);
    // The landing comes at 60% of the clip, when the fall is nearly over, and is not pitched by
    // p.pitch.
    if (p.var == 2) mixInto(b, wood(r, 110, 0.2f, 0.4f, 1200), p.len * 0.6f, 1.0f);
    if (p.var == 3)
        mixInto(b, sparkles(r, 1318 * p.pitch, p.len * 0.7f, 30, 1.2f, 0.2f), 0.05f, 0.3f);
    reverb(b, 0.4f, 0.9f, 0.35f, 0.5f);
    return b;
}

Buffer portalHum(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // Two near pairs, 110 with 110.7 and 220 with 221.1, beat at different rates, about 0.7 and
    // 1.1 times a second, so the hum does not seem to repeat. The whole chord also drifts up by a
    // tenth.
    for (float hz : {110.0f, 110.7f, 165.0f, 220.0f, 221.1f}) {
        float ph = r.uniform() * kTwoPi;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float t = seconds(static_cast<int>(i));
            ph += kTwoPi * hz * p.pitch * (1 + 0.1f * t / p.len) / kRate;
            b[i] += std::sin(ph) * adsr(t, p.len, p.len * 0.6f, p.len * 0.35f) * 0.3f;
        }
    }
    mixInto(b, whoosh(r, p.len, 200, 1500, 2.0f), 0, 0.3f);
    reverb(b, 0.35f, 0.8f, 0.4f, 0.5f);
    return b;
}

Buffer darkSwell(Random& r, const P& p) {
    Buffer b = silence(p.len);
    Biquad lp;
    // Saws are summed first and filtered once below, in a second pass. The two lowest are only a
    // semitone apart, which gives the swell its growl.
    for (float n : {-45.0f, -44.0f, -38.0f, -33.0f}) {
        Saw s;
        s.setPhase(r.uniform());
        for (std::size_t i = 0; i < b.size(); ++i) b[i] += s.next(noteHz(n) * p.pitch) * 0.25f;
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds(static_cast<int>(i)), u = t / p.len;
        // The cutoff grows with the square of the time, from 150 Hz through 375 at the halfway
        // point to 1050 at the end, so most of the opening happens late, as the level also nears
        // its height.
        lp.lowpass(150 + 900 * u * u, 0.9f);
        b[i] = lp.process(b[i]) * adsr(t, p.len, p.len * 0.75f, p.len * 0.2f) * (0.3f + 0.7f * u);
    }
    reverb(b, 0.4f, 0.9f, 0.4f, 0.7f);
    return b;
}

// Declared ahead because passage() and symbolSolved() build on the stone recipes, which come later
// in the file.
Buffer grind(Random& r, const P& p);
Buffer rumble(Random& r, float len, float hz);

Buffer passage(Random& r, const P& p) {
    // Only the grinding is wanted here, so variant 0 is forced: 1 and 2 would add a closing thud.
    // The shimmer starts at 25% and lasts 70% of the clip, so it ends just before the end.
    P g = p;
    g.len = p.len * 0.8f;
    g.var = 0;
    Buffer b = grind(r, g);
    P s{p.pitch, p.len * 0.7f, 0};
    // mixScaled sets the shimmer by peak against the stone, because noise and sines leave their
    // recipes at very different levels.
    mixScaled(b, shimmer(r, s), p.len * 0.25f, 1.2f);
    return b;
}

Buffer symbolSolved(Random& r, const P& p) {
    Buffer b = rumble(r, p.len * 0.7f, 120);
    scale(b, 0.8f);
    // A major triad on A4 that comes in after 0.3 s, once the stone has begun to move, and rings
    // to the end.
    for (float n : {0.0f, 4.0f, 7.0f})
        mixInto(b, glass(noteHz(n) * p.pitch, 1.0f, p.len), 0.3f, 0.35f);
    reverb(b, 0.3f, 0.8f, 0.4f, 0.4f);
    return b;
}

Buffer symbolFlip(Random& r, const P& p) {
    // Stone and glass almost together: the knock says that the symbol is a slab, the high note
    // that it is enchanted.
    Buffer b = stoneHit(r, 600 * p.pitch, 0.04f, p.len);
    mixInto(b, glass(noteHz(19) * p.pitch, 0.2f, p.len), 0.01f, 0.4f);
    return b;
}

Buffer puff(Random& r, const P& p) {
    // The band sinks to half its centre as the puff spreads, so it sounds like air losing speed.
    Buffer b = shapedNoise(
        r, p.len, 0.7f, [&](float t) { return attackDecay(t, 0.02f, 0.3f); },
        [&](float t) { return 1500 * p.pitch * (1 - 0.5f * t / p.len); }, true);
    mixInto(b, sparkles(r, 1760 * p.pitch, 0.3f, 20, 1.2f, 0.12f), 0.03f, 0.15f);
    return b;
}

// ---- ice ----

Buffer freeze(Random& r, const P& p) {
    Buffer b = silence(p.len);
    Noise n(r);
    Biquad f;
    f.bandpass(5000 * p.pitch, 2.0f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float u = seconds(static_cast<int>(i)) / p.len;
        const float rate = 60 + 900 * u;  // the crackle speeds up as the ice closes in
        // Each sample has a chance of rate / kRate to carry a click, which gives `rate` clicks a
        // second on average: 60 at first and 960 at the end, about 560 in a 1.1 s clip.
        float x = r.uniform() < rate / kRate ? n.white() : 0.0f;
        // The crackle is faded over the last 15%, where it is densest, so that it does not stop
        // dead.
        b[i] = f.process(x) * (1 - smoothstep(0.85f, 1.0f, u));
    }
    // High sparkles and a steady hiss at 7000 Hz fill the spaces between the early clicks, when
    // there are still few of them.
    mixInto(b, sparkles(r, 2093 * p.pitch, p.len * 0.7f, 20, 1.3f, 0.25f), 0.1f, 0.3f);
    Buffer hiss = shapedNoise(
        r, p.len, 0.8f, [&](float t) { return adsr(t, p.len, 0.05f, 0.4f); },
        [&](float) { return 7000 * p.pitch; });
    mixInto(b, hiss, 0, 0.25f);
    reverb(b, 0.25f, 0.6f, 0.3f, 0.3f);
    return b;
}

Buffer shatter(Random& r, const P& p) {
    // The burst of the break itself, followed by a low thud; the splinters below are what give the
    // clip its length.
    Buffer b = shapedNoise(
        r, 0.3f, 0.6f, [&](float t) { return attackDecay(t, 0.002f, 0.12f); },
        [&](float) { return 3000 * p.pitch; });
    scale(b, 1.5f);
    mixInto(b, strike(r, {{90, 1, 0.12f}, {200, 0.5f, 0.08f}}, 0.3f, 0.008f, 1200), 0, 0.6f);
    for (int k = 0; k < 45; ++k) {
        // Many splinters fall early and few late. The 0.99 keeps the logarithm finite: its largest
        // value is -ln(0.01), about 4.6, which puts the latest splinter at 0.83 of the length.
        const float at = -std::log(1 - r.uniform() * 0.99f) * p.len * 0.18f;
        // A splinter too close to the end would have no room to ring, so it is left out instead of
        // being moved; the number of splinters thus varies a little with the seed.
        if (at > p.len - 0.3f) continue;
        mixInto(b, glass(r.range(2000, 6500) * p.pitch, r.range(0.05f, 0.3f), 0.35f), at,
                r.range(0.1f, 0.5f));
    }
    reverb(b, 0.25f, 0.6f, 0.3f, 0.3f);
    return b;
}

// ---- creatures ----

// var: 0 growl, 1 roar, 2 distant roar
Buffer growl(Random& r, const P& p) {
    VoiceShape v;
    v.length = p.len;
    // A roar climbs to 1.8 times the base pitch where a growl barely moves. The formants are
    // scaled by p.pitch as well, so a lower setting sounds like a bigger body and not like the
    // same one slowed.
    const float f = 75 * p.pitch;
    if (p.var == 0) {
        v.pitchStart = f;
        v.pitchPeak = f * 1.15f;
        v.pitchEnd = f * 0.85f;
    } else {
        v.pitchStart = f * 1.1f;
        v.pitchPeak = f * 1.8f;
        v.pitchEnd = f * 0.9f;
    }
    v.vibratoHz = 3;
    v.vibratoDepth = 0.03f;
    v.jitter = 0.25f;
    // Roughness shakes the loudness 28 times a second at normal pitch, quick enough to be heard as
    // a rattle in the throat.
    v.roughHz = 28 * p.pitch;
    v.roughDepth = 0.75f;
    v.breath = p.var == 0 ? 0.35f : 0.45f;
    v.formants = {500 * p.pitch, 850 * p.pitch, 2300 * p.pitch};
    v.formantQ = {4, 5, 6};
    v.attack = p.var == 0 ? 0.12f : 0.06f;
    v.release = p.len * 0.35f;
    // The second voice lies an octave below at 0.6 of the level, which adds weight without a new
    // note.
    Buffer b = voicePair(r, v, 0.5f, 0.6f);
    // Dividing by the peak makes the drive the same however loud the voice came out, so pitch and
    // seed do not change how rough it gets. The floor covers a silent buffer.
    softClip(b, 3.0f / std::max(peakOf(b), 1e-6f));
    lowpass(b, 3800);
    // Distance is made from two things: high tones are lost and the reverb is much stronger. The
    // near variants keep the brightness up to 3800 Hz.
    if (p.var == 2) {
        lowpass(b, 900);
        reverb(b, 0.6f, 0.95f, 0.6f, 1.2f);
    } else {
        reverb(b, 0.15f, 0.6f, 0.4f, 0.3f);
    }
    return b;
}

Buffer moan(Random& r, const P& p) {
    VoiceShape v;
    v.length = p.len;
    v.pitchStart = 160 * p.pitch;
    v.pitchPeak = 178 * p.pitch;
    v.pitchEnd = 118 * p.pitch;
    v.vibratoHz = 4.5f;
    v.vibratoDepth = 0.03f;
    v.jitter = 0.05f;
    v.breath = 0.3f;
    // Unlike in growl(), the formants do not follow p.pitch: a lower moan comes from the same
    // throat.
    v.formants = {320, 800, 2500};
    v.formantQ = {6, 8, 10};
    v.attack = 0.3f;
    v.release = p.len * 0.4f;
    // The second voice is a fifth above and quiet, so the moan sounds like more than one sufferer.
    Buffer b = voicePair(r, v, 1.5f, 0.35f);
    reverb(b, 0.5f, 0.9f, 0.5f, 0.8f);
    return b;
}

// var: 0 shriek, 1 distant scream, 2 dying wail
Buffer shriek(Random& r, const P& p) {
    VoiceShape v;
    v.length = p.len;
    const float f = 680 * p.pitch;
    v.pitchStart = f;
    v.pitchPeak = f * 1.6f;
    // The dying wail drops to 0.4 of its starting pitch, 680 to 272 Hz; the others end a little
    // above where they began.
    v.pitchEnd = p.var == 2 ? f * 0.4f : f * 1.15f;
    v.vibratoHz = 7;
    v.vibratoDepth = 0.045f;
    v.jitter = 0.08f;
    v.breath = 0.35f;
    v.formants = {900 * p.pitch, 1900 * p.pitch, 3100 * p.pitch};
    v.formantQ = {4, 6, 8};
    v.attack = 0.04f;
    v.release = p.len * 0.4f;
    // A ratio of 1.414 is half an octave, one of the harshest intervals, and the clipping on the
    // next line multiplies the clash.
    Buffer b = voicePair(r, v, 1.414f, 0.6f);
    softClip(b, 2.5f / std::max(peakOf(b), 1e-6f));
    // Comes after the clipping, which creates low difference tones between the two voices; they
    // would make the shriek sound heavy.
    highpass(b, 300);
    if (p.var == 1) {
        lowpass(b, 2000);
        reverb(b, 0.6f, 0.95f, 0.5f, 1.0f);
    } else {
        reverb(b, 0.25f, 0.7f, 0.4f, 0.4f);
    }
    return b;
}

Buffer hiss(Random& r, const P& p) {
    Buffer fl = wobble(r, p.len, 18);
    Buffer b = shapedNoise(
        r, p.len, 1.2f,
        [&](float t) {
            // A quick flutter between 0.7 and 1 keeps the breath uneven without opening gaps in
            // it.
            return adsr(t, p.len, 0.03f, p.len * 0.4f) *
                   (0.7f + 0.3f * fl[std::min<std::size_t>(samplesFor(t), fl.size() - 1)]);
        },
        [&](float t) { return 4500 * p.pitch * (1 - 0.2f * t / p.len); });
    // Must stay before the growl is mixed in: the throat lies mostly under 2500 Hz and would be
    // filtered away.
    highpass(b, 2500);
    P g{p.pitch * 1.2f, p.len, 0};
    Buffer throat = growl(r, g);
    mixScaled(b, throat, 0, 0.15f);
    return b;
}

// Declared ahead for creatureMix(); the recipe itself is with the ambience.
Buffer fire(Random& r, const P& p);

// var: 0 the spider's attack, 1 a burnt creature's death
Buffer creatureMix(Random& r, const P& p) {
    if (p.var == 0) {
        // A slightly higher hiss over 80% of the clip carries the attack, with clicking legs under
        // it. The shriek keeps a fixed 0.35 s, so a longer clip does not stretch the bite.
        P h{1.1f * p.pitch, p.len * 0.8f, 0};
        Buffer b = hiss(r, h);
        mixInto(b, crackle(r, p.len * 0.7f, 160, 2500, 3), 0, 0.8f);
        P s{1.4f * p.pitch, 0.35f, 0};
        Buffer sh = shriek(r, s);
        mixScaled(b, sh, 0.05f, 0.7f);
        return b;
    }
    // A burnt creature is a roar with the flames under it for its full length, at 0.6 of the
    // roar's peak.
    P g{0.9f * p.pitch, p.len, 1};
    Buffer b = growl(r, g);
    P f{1, p.len, 0};
    Buffer fl = fire(r, f);
    mixScaled(b, fl, 0, 0.6f);
    return b;
}

// Blows. var: 0 swipe and hit, 1 a sword on armour, 2 a crushing blow, 3 a club
Buffer strikeBlow(Random& r, const P& p) {
    Buffer b = whoosh(r, 0.18f, 500 * p.pitch, 2500 * p.pitch, 1.5f);
    scale(b, 0.8f);
    // The swing lasts 0.18 s and the blow lands at 0.15, so the air is still moving when it hits.
    // Every variant gives the rest of the clip to the impact, so p.len must be more than 0.15.
    const float at = 0.15f;
    switch (p.var) {
        case 1:
            mixInto(b, metal(r, 620 * p.pitch, 0.5f, p.len - at), at, 1.0f);
            break;
        case 2:
            mixInto(b,
                    strike(r, {{55, 1, 0.25f}, {110, 0.6f, 0.15f}, {240, 0.4f, 0.1f}}, p.len - at,
                           0.012f, 1500),
                    at, 1.2f);
            mixInto(b, crackle(r, 0.25f, 3000, 2000, 0.8f), at, 1.0f);
            break;
        // Shared by variants 0 and 3; only the first gets the crunch of claws on top, so the club
        // stays dull.
        default:
            mixInto(b,
                    strike(r,
                           {{70 * p.pitch, 1, 0.15f},
                            {140 * p.pitch, 0.6f, 0.1f},
                            {310 * p.pitch, 0.4f, 0.06f}},
                           p.len - at, 0.01f, 2000),
                    at, 1.0f);
            if (p.var == 0) {
                Buffer c = crackle(r, 0.12f, 2500, 1500, 0.8f);
                for (std::size_t i = 0; i < c.size(); ++i)
                    c[i] *= expDecay(seconds(static_cast<int>(i)), 0.1f);
                mixInto(b, c, at, 0.8f);
            }
            break;
    }
    return b;
}

Buffer hurt(Random& r, const P& p) {
    // Fields not set here, such as vibratoHz and formantQ, keep the defaults of VoiceShape. The
    // fast attack and a fall from 140 to 95 Hz make it a grunt and not a spoken vowel.
    VoiceShape v;
    v.length = p.len;
    v.pitchStart = 140 * p.pitch;
    v.pitchPeak = 152 * p.pitch;
    v.pitchEnd = 95 * p.pitch;
    v.vibratoDepth = 0.01f;
    v.jitter = 0.06f;
    v.roughHz = 40;
    v.roughDepth = 0.2f;
    v.breath = 0.35f;
    v.formants = {640, 1150, 2500};
    v.attack = 0.015f;
    v.release = 0.15f;
    Buffer b = voice(r, v);
    // A small thud under the voice, set by peak, ties the cry to the blow that caused it.
    mixScaled(b, strike(r, {{90, 1, 0.08f}}, 0.15f, 0.006f, 700), 0, 0.35f);
    return b;
}

Buffer gasp(Random& r, const P& p) {
    Buffer in = shapedNoise(
        r, 0.75f, 3.0f,
        [&](float t) { return smoothstep(0, 0.6f, t) * (1 - smoothstep(0.6f, 0.75f, t)); },
        [&](float t) { return (900 + 500 * t) * p.pitch; });
    Buffer in2 = shapedNoise(
        r, 0.75f, 4.0f,
        [&](float t) { return smoothstep(0, 0.6f, t) * (1 - smoothstep(0.6f, 0.75f, t)); },
        [&](float) { return 2600 * p.pitch; });
    Buffer b = silence(p.len);
    mixInto(b, in, 0, 1);
    mixInto(b, in2, 0, 0.4f);
    Buffer out = shapedNoise(
        r, 0.6f, 2.0f, [&](float t) { return attackDecay(t, 0.05f, 0.45f); },
        [&](float) { return 700 * p.pitch; });
    // Breathing out starts at 0.8 s, just after the breath in has closed at 0.75. With 0.6 s of
    // its own, it fills the clip of 1.4 s.
    mixInto(b, out, 0.8f, 0.6f);
    mixInto(b, tone(55, p.len, 0.6f, 0.8f), 0.0f, 0.3f);
    reverb(b, 0.2f, 0.5f, 0.4f, 0.2f);
    return b;
}

// ---- doors and wood ----

// A creak is stick-slip: a pulse train whose rate glides, ringing a body's resonances.
// var: 0 wooden door, 1 iron (gate, metal door, valve), 2 a floorboard or the house settling
Buffer creak(Random& r, const P& p) {
    const float len = p.len;
    Buffer b = silence(len);
    Noise n(r);
    const bool iron = p.var == 1;
    // Each resonator keeps its state through the whole clip, so one pulse is still ringing when
    // the next arrives; that overlap is what turns ticks into a creak.
    std::vector<Resonator> body;
    std::vector<float> amps;
    const std::vector<float> woodModes{320, 690, 1180, 2100, 3050},
        ironModes{900, 1700, 2600, 3900};
    const auto& modes = iron ? ironModes : woodModes;
    for (std::size_t k = 0; k < modes.size(); ++k) {
        // Every mode is moved by up to 5%, so two creaks with the same numbers do not come from
        // the same door. Iron rings longer than wood, and higher modes are shorter and weaker.
        body.emplace_back(modes[k] * p.pitch * r.range(0.95f, 1.05f),
                          (iron ? 0.12f : 0.05f) / (1 + 0.3f * k));
        amps.push_back(1.0f / (1 + 0.4f * k));
    }
    // The slip rate starts as separate ticks, rises to a rasp and sinks again as the door slows.
    const float low = (iron ? 28 : 16) * p.pitch * r.range(0.9f, 1.1f);
    // A factor on the lowest rate. With no random change, wood goes from 16 slips a second to 112
    // and iron from 28 to 252.
    const float rise = (iron ? 9.0f : 7.0f) * r.range(0.85f, 1.15f);
    const float top = r.range(0.35f, 0.6f);  // where in the move the rasp is highest
    const float wobblePhase = r.uniform() * kTwoPi, wobbleHz = r.range(2.0f, 4.0f);
    Buffer slow = wobble(r, len, 6);
    float phase = 0, wander = 0, period = 1;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds(static_cast<int>(i)), u = t / len;
        // A random walk with a slow pull back to zero, which remembers about 2000 samples. It lets
        // the rate drift without running away.
        wander = 0.9995f * wander + 0.01f * n.white();
        // Rises from 0 to 1 at `top` and sinks to 0 again, as two quarter waves that meet at 1.
        // top stays within 0.35 and 0.6, so neither division can be by zero.
        const float shape =
            u < top ? std::sin(0.5f * kPi * u / top) : std::cos(0.5f * kPi * (u - top) / (1 - top));
        // shape is squared and used as an exponent, so the rate lingers near its lowest at both
        // ends and the separate ticks can be heard there.
        const float rate = low * std::pow(rise, shape * shape) *
                           (1 + 0.12f * std::sin(kTwoPi * wobbleHz * t + wobblePhase) + wander);
        phase += rate / kRate;
        float x = 0;
        if (phase >= period) {
            // The remainder is carried over instead of being reset to zero, so the pulses keep the
            // exact average rate.
            phase -= period;
            period = r.range(0.9f, 1.1f);  // stick-slip is never quite regular
            x = r.range(0.5f, 1.0f);
        }
        const float env = adsr(t, len, 0.12f * len, 0.2f * len) * (0.5f + 0.5f * slow[i]);
        float y = 0;
        // x is zero except at a slip, but the resonators must still be run on every sample, as
        // this is how they ring down.
        for (std::size_t k = 0; k < body.size(); ++k) y += body[k].process(x) * amps[k];
        // A trace of noise under the same envelope fills the gaps between slips with rubbing.
        b[i] = y * env + n.white() * 0.02f * env;
    }
    if (iron) {  // the squeal of a dry hinge
        Buffer sq = silence(len);
        float ph = 0;
        for (std::size_t i = 0; i < sq.size(); ++i) {
            const float t = seconds(static_cast<int>(i)), u = t / len;
            // A tone near 1250 Hz that rises by a quarter in the middle, with a light tremble six
            // times a second. It is scaled by the same slow curve as the rasp, so both seem to
            // come from one hinge.
            ph += kTwoPi * 1250 * p.pitch *
                  (1 + 0.25f * std::sin(kPi * u) + 0.01f * std::sin(kTwoPi * 6 * t)) / kRate;
            sq[i] = std::sin(ph) * adsr(t, len, 0.3f * len, 0.3f * len) * slow[i];
        }
        // The squeal runs at full scale while the level of the rasp depends on its resonators, so
        // it is set to a quarter of the peak already there.
        mixInto(b, sq, 0, 0.25f * peakOf(b));
    }
    bandpass(b, 900 * p.pitch, 0.5f);
    if (p.var == 2) reverb(b, 0.35f, 0.8f, 0.4f, 0.4f);
    return b;
}

// A door that opens with weight: a creak with a knock at the end. var 1: bursts open and slams.
Buffer doorOpen(Random& r, const P& p) {
    const float tail = 0.25f;
    // For variant 0 the creak and the knock must fit before the tail, so p.len must be well over
    // 0.65. At 1.55 s the creak takes 1.0 s, the knock starts at 0.9 and lasts 0.4, and 0.25 is
    // left for the reverb.
    P c{p.pitch, p.var == 1 ? 0.5f : p.len - tail - 0.3f, 0};
    Buffer b = creak(r, c);
    const float at = p.var == 1 ? 0.45f : p.len - tail - 0.4f;
    Buffer knock = wood(r, p.var == 1 ? 75.0f : 95.0f, 0.25f, p.len - tail - at, 1200);
    // A wide-open door knocks at 0.6 of the creak's peak; one that bursts open hits harder than it
    // creaks, at 1.3.
    mixScaled(b, knock, at, p.var == 1 ? 1.3f : 0.6f);
    reverb(b, 0.3f, 0.8f, 0.4f, tail);
    return b;
}

// var: 0 a wooden door shuts, 1 a heavy slam, 2 an iron door clangs, 3 a drawer, 4 a chest lid,
// 5 a trapdoor, 6 a crate lid
Buffer doorClose(Random& r, const P& p) {
    Buffer b = silence(p.len);
    switch (p.var) {
        case 2:
            mixInto(b, metal(r, 180 * p.pitch, 1.0f, p.len), 0, 1.0f);
            mixInto(b, strike(r, {{70, 1, 0.2f}}, 0.3f, 0.01f, 500), 0, 0.8f);
            break;
        case 3: {
            // The drawer reuses the tile's slide, shortened to 0.18 s, and the knock at 0.16 comes
            // as it stops.
            P s{p.pitch * 1.2f, 0.18f, 0};
            mixInto(b, slide(r, s), 0, 0.6f);
            mixInto(b, wood(r, 210 * p.pitch, 0.1f, 0.3f, 2500), 0.16f, 1.0f);
            break;
        }
        default: {
            // The lowest mode says how heavy the thing is: 60 Hz for the slam, 150 for a crate
            // lid, and 80 for the plain door and any other number. The rest of the modes are
            // multiples of it.
            const float hz = (p.var == 1   ? 60.0f
                              : p.var == 5 ? 65.0f
                              : p.var == 4 ? 120.0f
                              : p.var == 6 ? 150.0f
                                           : 80.0f) *
                             p.pitch;
            mixInto(b,
                    strike(r,
                           {{hz, 1, 0.28f},
                            {hz * 2.1f, 0.7f, 0.18f},
                            {hz * 4.1f, 0.45f, 0.1f},
                            {hz * 7.7f, 0.2f, 0.05f}},
                           p.len, 0.008f, p.var == 1 ? 900.0f : 1400.0f),
                    0, 1.0f);
            // Only real doors have a latch, so lids and the trapdoor go without this click. It
            // comes 30 ms after the panel has met the frame.
            if (p.var == 0 || p.var == 1) mixInto(b, click1(r, 1900 * p.pitch), 0.03f, 0.35f);
            if (p.var == 5) {
                Buffer dust = shapedNoise(
                    r, 0.6f, 0.8f, [&](float t) { return attackDecay(t, 0.01f, 0.5f); },
                    [&](float) { return 800; });
                mixInto(b, dust, 0.01f, 0.2f);
            }
            break;
        }
    }
    reverb(b, 0.3f, p.var == 1 || p.var == 2 ? 0.9f : 0.7f, 0.4f, 0.4f);
    return b;
}

// var: 0 latch, 1 key turns in the lock, 2 a locked handle rattles, 3 a gate unlocks,
// 4 a padlock opens, 5 a bolt slides
Buffer lock(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // One metal part snapping into place, given by frequency, time and level. Both helpers work on
    // b and r by reference, so the order of their calls decides which noise each one gets.
    auto clk = [&](float hz, float at, float g) {
        mixInto(b, metal(r, hz * p.pitch, 0.03f, 0.1f), at, g);
    };
    // Metal dragged along metal for `len` seconds, at a fixed level. The variants that use it
    // follow with a snap at or after its end, as a bolt does when it stops.
    auto scrape = [&](float at, float len, float hz) {
        Buffer s = shapedNoise(
            r, len, 3.0f, [&](float t) { return adsr(t, len, 0.02f, 0.05f); },
            [&](float) { return hz * p.pitch; });
        mixInto(b, s, at, 0.5f);
    };
    switch (p.var) {
        case 0:
            clk(1700, 0, 1);
            clk(1200, 0.06f, 0.8f);
            break;
        case 1:
            scrape(0, 0.15f, 3000);
            clk(1900, 0.2f, 0.7f);
            clk(1700, 0.28f, 0.7f);
            mixInto(b, metal(r, 600 * p.pitch, 0.08f, 0.2f), 0.35f, 1.0f);
            break;
        case 2:
            // Five rattles about 70 ms apart, each up to 20 ms late and with its own pitch and
            // level. The last starts by 0.30 s, which fits the clip of 0.45.
            for (int k = 0; k < 5; ++k)
                mixInto(b, metal(r, 800 * p.pitch * r.range(0.9f, 1.1f), 0.04f, 0.1f),
                        0.07f * k + r.range(0, 0.02f), r.range(0.5f, 1.0f));
            break;
        case 3:
            mixInto(b, metal(r, 220 * p.pitch, 0.15f, 0.4f), 0, 1);
            mixInto(b, strike(r, {{80, 1, 0.1f}}, 0.2f, 0.006f, 700), 0, 0.6f);
            {
                // The gate's keys are the pickup sound at a third of its level, cut in after the
                // heavy unlocking.
                P j{p.pitch, 0.5f, 0};
                mixInto(b, keyJingle(r, j), 0.15f, 0.3f);
            }
            break;
        case 4:
            clk(2100, 0, 1);
            mixInto(b, metal(r, 2500 * p.pitch, 0.1f, 0.25f), 0.1f, 0.5f);
            break;
        default:
            scrape(0, 0.25f, 2200);
            clk(900, 0.25f, 1.0f);
            break;
    }
    return b;
}

// var: 0 a drawer, 1 a small cabinet, 2 a crate lid, 3 a trapdoor
Buffer drawerOpen(Random& r, const P& p) {
    Buffer b = silence(p.len);
    if (p.var >= 2) {
        // A lid or trapdoor creaks for 70% of the clip and the knock comes at 65%, just before the
        // creak is over. The knock's gain is low because it is measured against a creak of a much
        // smaller raw level.
        P c{p.pitch * (p.var == 3 ? 0.8f : 1.2f), p.len * 0.7f, 0};
        mixInto(b, creak(r, c), 0, 1);
        mixInto(b, wood(r, p.var == 3 ? 70.0f : 160.0f, 0.2f, 0.4f, 1200), p.len * 0.65f, 0.15f);
    } else {
        P s{p.pitch * (p.var == 1 ? 1.3f : 0.85f), p.len - 0.1f, 0};
        mixInto(b, slide(r, s), 0, 1);
        // The drawer reaches its stop 40 ms before the slide ends, at 0.36 s in a clip of 0.5.
        mixInto(b, wood(r, 240 * p.pitch, 0.07f, 0.2f), p.len - 0.14f, 0.5f);
    }
    reverb(b, 0.2f, 0.6f, 0.4f, 0.2f);
    return b;
}

// ---- mechanisms ----

// var: 0 lever, 1 heavy lever
Buffer lever(Random& r, const P& p) {
    Buffer b = silence(p.len);
    const int n = p.var == 1 ? 4 : 3;
    for (int k = 0; k < n; ++k) mixInto(b, click1(r, 1500 * p.pitch), 0.03f * k, 0.4f);
    Buffer s = shapedNoise(
        r, 0.2f, 3.0f, [&](float t) { return adsr(t, 0.2f, 0.02f, 0.05f); },
        [&](float) { return 1800 * p.pitch; });
    mixInto(b, s, 0.05f, 0.3f);
    // The arm locks 30 ms after the last click would leave off: 0.14 s with three clicks, 0.17
    // with the heavy lever's four. What is left of the clip is the ring of that stop.
    const float at = 0.05f + 0.03f * n;
    mixInto(b, metal(r, (p.var == 1 ? 180.0f : 260.0f) * p.pitch, 0.2f, p.len - at), at, 1.0f);
    mixInto(b, strike(r, {{85, 1, 0.08f}}, 0.15f, 0.006f, 600), at, 0.5f);
    reverb(b, 0.2f, 0.7f, 0.4f, 0.3f);
    return b;
}

// var: 0 a ratchet turning, 1 winding
Buffer mechRatchet(Random& r, const P& p) {
    Buffer b = silence(p.len);
    const int n = p.var == 1 ? 14 : 9;
    float at = 0;
    // The length also limits the clicks. The clock recipe asks for 0.4 s, so it gets about five of
    // the nine.
    for (int k = 0; k < n && at < p.len - 0.05f; ++k) {
        mixInto(b, click1(r, 1800 * p.pitch * r.range(0.97f, 1.03f)), at,
                0.7f + 0.3f * r.uniform());
        at += (p.var == 1 ? 0.065f : 0.085f) * r.range(0.9f, 1.1f);
    }
    // By now `at` is the time of the click that did not come, so this puts a closing clunk 50 ms
    // before it, in step with the rhythm. The max guards a clip too short for any click.
    mixInto(b, metal(r, 520 * p.pitch, 0.1f, 0.3f), std::max(0.0f, at - 0.05f), 0.4f);
    return b;
}

Buffer gearGrind(Random& r, const P& p) {
    Buffer b = shapedNoise(
        r, p.len, 4.0f,
        [&](float t) {
            // The teeth: the level swings between 0.2 and 1 twenty-five times a second. A slow
            // drift of the centre by 5% keeps the noise from sounding like one fixed note.
            return adsr(t, p.len, 0.1f, 0.3f) * (0.6f + 0.4f * std::sin(kTwoPi * 25 * t));
        },
        [&](float t) { return 1800 * p.pitch * (1 + 0.05f * std::sin(kTwoPi * 0.7f * t)); });
    mixInto(b, rumble(r, p.len, 90), 0, 0.6f);
    return b;
}

// var: 0 a gear set in place, 1 a single tick, 2 a spring lets go
Buffer gear(Random& r, const P& p) {
    Buffer b = silence(p.len);
    if (p.var == 0) {
        mixInto(b, metal(r, 500 * p.pitch, 0.15f, 0.4f), 0, 1);
        // Three ticks from 0.18 s on, as the teeth of the neighbours catch the new gear.
        for (int k = 0; k < 3; ++k) mixInto(b, click1(r, 2200 * p.pitch), 0.18f + 0.07f * k, 0.4f);
    } else if (p.var == 1) {
        mixInto(b, click1(r, 2600 * p.pitch, 0.05f), 0, 1);
        mixInto(b, tone(1400 * p.pitch, 0.1f, 0.001f, 0.05f), 0, 0.15f);
    } else {
        float ph = 0;
        Buffer boing = silence(p.len);
        for (std::size_t i = 0; i < boing.size(); ++i) {
            const float t = seconds(static_cast<int>(i));
            // The pitch falls from 300 to 180 Hz in half a second and stays there, while a wobble
            // of 5% at 14 Hz makes the coil quiver. The phase is summed, as in tone(), because the
            // pitch moves.
            ph += kTwoPi * (300 - 120 * clamp01(t / 0.5f)) * p.pitch *
                  (1 + 0.05f * std::sin(kTwoPi * 14 * t)) / kRate;
            boing[i] = std::sin(ph) * expDecay(t, 0.5f);
        }
        mixInto(b, boing, 0, 0.7f);
        mixInto(b, metal(r, 400 * p.pitch, 0.12f, 0.3f), 0, 0.8f);
    }
    return b;
}

// var: 0 chain rattle, 1 a chain dragged
Buffer chain(Random& r, const P& p) {
    Buffer b = silence(p.len);
    const int n = p.var == 1 ? 28 : 36;
    for (int k = 0; k < n; ++k) {
        // Links hit in clusters, as a chain swings.
        const float cluster = std::floor(r.uniform() * 4) / 4.0f;
        // Links of one swing are spread over 0.12 s. The limit leaves 0.1 s before the end, the
        // length of one link's ring.
        const float at = std::min(p.len - 0.1f, cluster * p.len * 0.8f + r.range(0, 0.12f));
        mixInto(b, metal(r, r.range(1800, 4200) * p.pitch, r.range(0.03f, 0.08f), 0.1f), at,
                r.range(0.3f, 1.0f));
    }
    if (p.var == 1) {
        // Dragging adds the rub of the floor under the links, uneven through the wobble, while the
        // links themselves are fewer than in a rattle.
        Buffer fr = wobble(r, p.len, 20);
        Buffer s = shapedNoise(
            r, p.len, 1.0f,
            [&](float t) {
                return adsr(t, p.len, 0.1f, 0.2f) *
                       fr[std::min<std::size_t>(samplesFor(t), fr.size() - 1)];
            },
            [&](float) { return 1200 * p.pitch; });
        mixInto(b, s, 0, 0.8f);
    }
    return b;
}

Buffer bars(Random& r, const P& p) {
    Buffer b = metal(r, 310 * p.pitch, 0.4f, p.len);
    // The second bar hits 0.18 s later at a slightly lower pitch, and its shorter length makes it
    // end before the clip does.
    mixInto(b, metal(r, 290 * p.pitch, 0.35f, p.len - 0.2f), 0.18f, 0.7f);
    reverb(b, 0.3f, 0.8f, 0.4f, 0.3f);
    return b;
}

// ---- stone ----

Buffer rumble(Random& r, float len, float hz) {
    Noise n(r);
    Biquad lp;
    lp.lowpass(hz, 0.8f);
    // Attack and release are shares of len, so a rumble has the same shape at any length. The
    // recipes for passages, gears and booms all use it as their bed.
    Buffer b = silence(len);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = lp.process(n.brown()) *
               adsr(seconds(static_cast<int>(i)), len, 0.15f * len, 0.3f * len);
    return b;
}

// A stone block moving: low grinding with grit. var 1 ends on a thud, 2 on a boom.
Buffer grind(Random& r, const P& p) {
    Buffer b = rumble(r, p.len, 500 * p.pitch);
    Buffer gr = crackle(r, p.len, 320, 900 * p.pitch, 1.5f);
    // One slow curve scales both the grit and the middle band, so the layers catch and slip at the
    // same moments and sound like one block.
    Buffer fr = wobble(r, p.len, 8);
    for (std::size_t i = 0; i < gr.size(); ++i)
        gr[i] *= adsr(seconds(static_cast<int>(i)), p.len, 0.15f * p.len, 0.3f * p.len) * fr[i];
    mixInto(b, gr, 0, 2.5f);
    Buffer band = shapedNoise(
        r, p.len, 2.0f,
        [&](float t) {
            return adsr(t, p.len, 0.2f * p.len, 0.3f * p.len) *
                   fr[std::min<std::size_t>(samplesFor(t), fr.size() - 1)];
        },
        [&](float) { return 300 * p.pitch; });
    mixInto(b, band, 0, 1.5f);
    if (p.var >= 1) {
        Buffer end = p.var == 1 ? stoneHit(r, 70, 0.3f, 0.6f)
                                : strike(r, {{45, 1, 0.8f}, {90, 0.6f, 0.5f}}, 1.0f, 0.02f, 400);
        // The closing hit lasts 0.6 or 1.0 s and starts that long before the end, so it fills the
        // end of the clip exactly; p.len must not be shorter than it. It is set by peak, because
        // the grinding has no fixed level.
        mixScaled(b, end, p.len - (p.var == 1 ? 0.6f : 1.0f), 0.9f);
    }
    reverb(b, 0.3f, 0.85f, 0.5f, 0.5f);
    return b;
}

// var: 0 a rock breaks and falls apart, 1 rubble only, 2 a dull thump
Buffer rock(Random& r, const P& p) {
    Buffer b = silence(p.len);
    if (p.var == 0) {
        mixInto(b, stoneHit(r, 120 * p.pitch, 0.25f, 0.5f), 0, 1);
        // The crack is at full strength after 1 ms and gone in under a tenth of a second, which
        // marks the break as sudden; rubble alone leaves it out.
        Buffer crack = shapedNoise(
            r, 0.15f, 0.7f, [&](float t) { return attackDecay(t, 0.001f, 0.08f); },
            [&](float) { return 3500; });
        mixInto(b, crack, 0, 0.8f);
    }
    if (p.var <= 1) {
        const float start = p.var == 0 ? 0.1f : 0.0f;
        for (int k = 0; k < 40; ++k) {
            // The power of 1.6 crowds the stones towards the start: a random 0.5 becomes 0.33 of
            // the span. The last 0.2 s stay free, so each stone can finish.
            const float at = start + std::pow(r.uniform(), 1.6f) * (p.len - start - 0.2f);
            // Later stones are quieter, down to 0.4 of their random level at the end, as the pile
            // comes to rest.
            mixInto(b, stoneHit(r, r.range(200, 900) * p.pitch, r.range(0.02f, 0.06f), 0.12f), at,
                    r.range(0.1f, 0.5f) * (1 - 0.6f * at / p.len));
        }
    } else {
        mixInto(b, stoneHit(r, 90 * p.pitch, 0.2f, p.len), 0, 1);
    }
    reverb(b, 0.25f, 0.8f, 0.5f, 0.3f);
    return b;
}

// ---- impacts ----

// var: 0 a box falls, 1 a body falls, 2 knocks on a door
Buffer impact(Random& r, const P& p) {
    Buffer b = silence(p.len);
    if (p.var == 0) {
        mixInto(b, wood(r, 120 * p.pitch, 0.15f, p.len, 2500), 0, 1);
        // The box tips back and touches down again after 0.12 s, lighter and higher.
        mixInto(b, wood(r, 135 * p.pitch, 0.08f, 0.3f, 1500), 0.12f, 0.35f);
    } else if (p.var == 1) {
        mixInto(
            b,
            strike(r, {{60 * p.pitch, 1, 0.2f}, {120 * p.pitch, 0.5f, 0.12f}}, p.len, 0.015f, 600),
            0, 1);
        // Pink noise for the clothes, and below it a second, softer thud at 0.18 s, so that a
        // falling body has two contacts.
        Buffer cloth = shapedNoise(
            r, 0.3f, 0.6f, [&](float t) { return attackDecay(t, 0.01f, 0.2f); },
            [&](float) { return 900; }, true);
        mixInto(b, cloth, 0, 0.3f);
        mixInto(b, strike(r, {{70 * p.pitch, 1, 0.1f}}, 0.2f, 0.01f, 500), 0.18f, 0.35f);
    } else {
        // Three knocks 0.22 s apart at nearly the same pitch and equal level: a hand at the door,
        // and not something falling.
        for (int k = 0; k < 3; ++k)
            mixInto(b, wood(r, 150 * p.pitch * r.range(0.98f, 1.02f), 0.12f, 0.3f, 2000), 0.22f * k,
                    1);
    }
    reverb(b, 0.25f, 0.7f, 0.4f, 0.3f);
    return b;
}

// ---- ambience ----

// var: 0 near thunder with a crack, 1 distant thunder
Buffer thunder(Random& r, const P& p) {
    Buffer b = silence(p.len);
    Noise n(r);
    Biquad lp;
    lp.lowpass(220 * p.pitch, 0.7f);
    // A few overlapping rolls give the rumble its shape.
    float bumps[5][3];
    for (int k = 0; k < 5; ++k) {
        auto& bm = bumps[k];
        // The first roll follows the flash at once; later ones overlap it.
        bm[0] = k == 0 ? r.range(0.0f, 0.08f) : r.range(0.1f, p.len * 0.45f);
        bm[1] = r.range(0.2f, 1.0f);
        bm[2] = r.range(0.6f, 1.8f);
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds(static_cast<int>(i));
        float g = 0;
        // Rolls that overlap add up, so the loudness has several humps instead of one even fade.
        for (const auto& bm : bumps) g += bm[1] * attackDecay(t - bm[0], 0.15f, bm[2] * 2);
        b[i] = lp.process(n.brown()) * g;
    }
    if (p.var == 0) {
        Buffer crack = shapedNoise(
            r, 0.4f, 0.5f, [&](float t) { return attackDecay(t, 0.005f, 0.3f); },
            [&](float) { return 1500; });
        // Filtered brown noise has a level that is hard to foresee, so the crack is measured
        // against the peak of the rumble.
        mixInto(b, crack, 0, 0.6f * peakOf(b));
    }
    reverb(b, 0.4f, 0.95f, 0.6f, 0.5f);
    // The fade comes last, over the reverb too, and takes 0.8 s: thunder must not end on an edge.
    return withEnvelope(b, 0.01f, 0.8f);
}

Buffer boom(Random& r, const P& p) {
    // The tone sinks a whole octave over the clip, from 70 to 35 Hz, and a rumble supports its
    // first 60%.
    Buffer b = tone(70 * p.pitch, p.len, 0.01f, p.len * 0.7f, 35 * p.pitch);
    mixInto(b, rumble(r, p.len * 0.6f, 200), 0, 0.6f);
    reverb(b, 0.4f, 0.95f, 0.5f, 0.6f);
    return b;
}

// A dissonant chord stab (var 0) or a darker stinger with a low bell (var 1).
Buffer stab(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // Variant 0 holds two pairs of neighbours a semitone apart, -12 with -11 and -5 with -4, which
    // is where the harshness comes from. Variant 1 stacks thirds lower down, dark but less sharp.
    const std::vector<float> notes =
        p.var == 0 ? std::vector<float>{-12, -11, -5, -4} : std::vector<float>{-19, -16, -13, -9};
    for (float n : notes)
        for (float det : {-0.08f, 0.0f, 0.08f}) {
            Saw s;
            s.setPhase(r.uniform());
            for (std::size_t i = 0; i < b.size(); ++i) {
                const float t = seconds(static_cast<int>(i));
                b[i] +=
                    s.next(noteHz(n + det) * p.pitch) * attackDecay(t, 0.02f, p.len * 0.8f) * 0.1f;
            }
        }
    lowpass(b, 2500);
    if (p.var == 1) mixInto(b, churchBell(r, 110 * p.pitch, 2.0f, p.len), 0, 0.4f);
    reverb(b, 0.45f, 0.9f, 0.5f, 0.6f);
    return b;
}

// var: 0 a heart that slows down, 1 an even beat a whole number of times in the clip (a loop)
Buffer heartbeat(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // The beats are rounded to a whole number and the gap is cut to fit. A clip of 3.2 s has 4
    // beats 0.8 s apart, at 0.05, 0.85, 1.65 and 2.45; the next would fall at 3.25, which is 0.05
    // of the next round, so the loop needs no crossfade.
    const int beats = std::max(1, static_cast<int>(std::lround(p.len / 0.8f)));
    float at = 0.05f, gap = p.var == 1 ? p.len / static_cast<float>(beats) : 0.75f;
    // Leaves 0.5 s for the last beat, whose second half starts at 0.18 s and lasts 0.25.
    while (at < p.len - 0.5f) {
        Buffer lub =
            strike(r, {{55 * p.pitch, 1, 0.12f}, {80 * p.pitch, 0.5f, 0.08f}}, 0.3f, 0.01f, 300);
        Buffer dub = strike(r, {{65 * p.pitch, 1, 0.1f}}, 0.25f, 0.01f, 300);
        // Each beat at its own fixed level: a random burst must not make one beat jump out.
        mixInto(b, lub, at, 1.0f / std::max(peakOf(lub), 1e-6f));
        mixInto(b, dub, at + 0.18f, 0.6f / std::max(peakOf(dub), 1e-6f));
        at += gap;
        // For the failing heart each pause is 7% longer than the one before.
        if (p.var == 0) gap *= 1.07f;
    }
    return b;
}

// var: 0 one gust that rises and dies away, 1 a steady wind that only wavers (for loops)
Buffer wind(Random& r, const P& p) {
    // One curve drives both loudness and centre, so a stronger gust is also higher: 400 Hz at its
    // weakest and 1200 at its strongest, with the level between 0.4 and 1.
    Buffer w = wobble(r, p.len, 1.5f);
    Buffer b = shapedNoise(
        r, p.len, 2.0f,
        [&](float t) {
            // A loop has no swell, because a rise and fall would come back as a pulse on every
            // pass; makeSound crossfades its ends.
            const float swell = p.var == 1 ? 1.0f : adsr(t, p.len, 0.3f * p.len, 0.35f * p.len);
            return swell * (0.4f + 0.6f * w[std::min<std::size_t>(samplesFor(t), w.size() - 1)]);
        },
        [&](float t) {
            return (400 + 800 * w[std::min<std::size_t>(samplesFor(t), w.size() - 1)]) * p.pitch;
        },
        true);
    return b;
}

// var: 0 drips in a cave, 1 a splash
Buffer water(Random& r, const P& p) {
    Buffer b = silence(p.len);
    if (p.var == 0) {
        // Three drips, the later two shifted by up to 0.1 s. Each one glides up to 2600 Hz within
        // 0.12 s, the sound of a bubble closing.
        for (float at : {0.0f, 0.35f + r.range(0, 0.1f), 0.8f + r.range(0, 0.1f)})
            mixInto(b, tone(r.range(1100, 1400) * p.pitch, 0.12f, 0.001f, 0.06f, 2600 * p.pitch),
                    at, r.range(0.6f, 1.0f));
        reverb(b, 0.5f, 0.9f, 0.3f, 0.5f);
    } else {
        Buffer s = shapedNoise(
            r, 0.5f, 0.6f, [&](float t) { return attackDecay(t, 0.005f, 0.3f); },
            [&](float) { return 2000; });
        mixInto(b, s, 0, 1);
        // Ten bubbles over the splash, each a short upward glide with its own start and end, most
        // of them after the first burst has passed.
        for (int k = 0; k < 10; ++k)
            mixInto(b,
                    tone(r.range(400, 1200) * p.pitch, 0.06f, 0.002f, 0.04f, r.range(1300, 2000)),
                    r.range(0.05f, 0.55f), 0.2f);
        reverb(b, 0.25f, 0.6f, 0.4f, 0.2f);
    }
    return b;
}

Buffer clockTick(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // Tick and tock alternate at half a second, the even ones higher. None starts in the last 0.2
    // s: in 2.1 s there are four, at 0, 0.5, 1.0 and 1.5.
    for (int k = 0; k * 0.5f < p.len - 0.2f; ++k)
        mixInto(b,
                strike(r,
                       {{(k % 2 ? 2000.0f : 3000.0f) * p.pitch, 1, 0.03f},
                        {(k % 2 ? 900.0f : 1300.0f) * p.pitch, 0.5f, 0.05f}},
                       0.15f, 0.001f, 8000),
                0.5f * k, 1.0f);
    reverb(b, 0.25f, 0.6f, 0.4f, 0.2f);
    return b;
}

// var: 0 the clock solved (a bell and its works), 1 a bell tolls, 2 a clock chimes three
Buffer bellSound(Random& r, const P& p) {
    Buffer b = silence(p.len);
    if (p.var == 0) {
        // The works get 0.4 s of ratchet and the bell strikes at 0.3, so the last clicks run into
        // it.
        P m{p.pitch, 0.4f, 0};
        mixInto(b, mechRatchet(r, m), 0, 0.4f);
        mixInto(b, churchBell(r, 330 * p.pitch, 2.0f, p.len - 0.3f), 0.3f, 1);
    } else if (p.var == 1) {
        mixInto(b, churchBell(r, 150 * p.pitch, 3.0f, p.len), 0, 1);
    } else {
        const float notes[] = {7, 3, 5};
        // Three strokes 0.6 s apart, each shortened by its own start, so all of them end with the
        // clip: 2.8, 2.2 and 1.6 s long.
        for (int k = 0; k < 3; ++k)
            mixInto(b, churchBell(r, noteHz(notes[k]) * p.pitch, 1.4f, p.len - 0.6f * k), 0.6f * k,
                    0.7f);
    }
    reverb(b, 0.35f, 0.85f, 0.4f, 0.5f);
    return b;
}

// var: 0 the flamethrower, 1 a fire flaring up, 2 a candle blown out
Buffer fire(Random& r, const P& p) {
    // A candle going out has no flame left to crackle, so this variant is a single breath and
    // returns before the burning is built.
    if (p.var == 2) {
        return shapedNoise(
            r, p.len, 0.7f, [&](float t) { return attackDecay(t, 0.03f, 0.2f); },
            [&](float) { return 1200; }, true);
    }
    Buffer tb = wobble(r, p.len, 8);
    Noise n(r);
    Biquad lp;
    lp.lowpass(1200 * p.pitch, 0.7f);
    Buffer b = silence(p.len);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds(static_cast<int>(i));
        // Low noise flickers with a slow wobble. Half of the level does not depend on it, so the
        // flame gutters but does not go out.
        b[i] = lp.process(n.white()) * (0.5f + 0.5f * tb[i]) * adsr(t, p.len, 0.08f, 0.4f * p.len);
    }
    Buffer pops = crackle(r, p.len, p.var == 1 ? 60 : 40, 1500, 1.0f);
    for (std::size_t i = 0; i < pops.size(); ++i)
        pops[i] *= adsr(seconds(static_cast<int>(i)), p.len, 0.05f, 0.2f);
    mixInto(b, pops, 0, 3.0f);
    // Only the flamethrower starts with a jet; the flare and the fires borrowed by heartBurn()
    // begin from the flame alone.
    if (p.var == 0) mixInto(b, whoosh(r, 0.4f, 300, 2500, 1.0f), 0, 0.8f);
    return b;
}

Buffer heartBurn(Random& r, const P& p) {
    Buffer b = whoosh(r, 0.3f, 400, 2500, 1.0f);
    // The heart catches at 0.15 s, when the rush of air is halfway: a low blow and a burst of
    // noise start at that same time.
    mixInto(b, strike(r, {{60, 1, 0.4f}, {120, 0.6f, 0.25f}}, 0.8f, 0.02f, 800), 0.15f, 1.5f);
    Buffer boomNoise = shapedNoise(
        r, 0.6f, 0.5f, [&](float t) { return attackDecay(t, 0.005f, 0.4f); },
        [&](float) { return 600; });
    mixInto(b, boomNoise, 0.15f, 1.2f);
    // The fire takes over at 0.3 s and is shortened by as much, so it ends with the clip.
    P f{p.pitch, p.len - 0.3f, 1};
    mixInto(b, fire(r, f), 0.3f, 0.4f);
    reverb(b, 0.3f, 0.8f, 0.5f, 0.4f);
    return b;
}

Buffer skitter(Random& r, const P& p) {
    Buffer b = silence(p.len);
    const int n = static_cast<int>(200 * p.len);
    for (int k = 0; k < n; ++k) {
        // 200 ticks for each second of the clip, crowded slightly towards the start. Together with
        // a level that sinks to about 0.2 at the end, the spider seems to run away.
        const float at = std::pow(r.uniform(), 1.3f) * (p.len - 0.05f);
        mixInto(b, strike(r, {{r.range(2500, 4500) * p.pitch, 1, 0.006f}}, 0.02f, 0.001f, 9000), at,
                r.range(0.3f, 1.0f) * (1 - 0.8f * at / p.len));
    }
    return b;
}

Buffer speaker(Random& r, const P& p) {
    Buffer b = silence(p.len);
    Noise n(r);
    Biquad hp;
    hp.highpass(1000);
    Saw hum;
    Biquad humLp;
    humLp.lowpass(800);
    Buffer gate = wobble(r, p.len, 30);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds(static_cast<int>(i));
        // The static is at full level while the fast wobble is above 0.55 and at 0.3 otherwise.
        // Switching hard, without a ramp, is what makes it crackle.
        const float st = hp.process(n.white()) * (gate[i] > 0.55f ? 1.0f : 0.3f);
        // Hiss and a dulled 100 Hz saw share one envelope, so the loudspeaker goes on and off as a
        // whole.
        b[i] = (st * 0.6f + humLp.process(hum.next(100)) * 0.3f) * adsr(t, p.len, 0.02f, 0.15f);
    }
    mixInto(b, click1(r, 900, 0.05f), 0, 1.0f);
    return b;
}

Buffer bat(Random& r, const P& p) {
    Buffer b = silence(p.len);
    for (int k = 0; k < 9; ++k) {
        Buffer flap = shapedNoise(
            r, 0.08f, 0.8f, [&](float t) { return std::sin(kPi * t / 0.08f); },
            [&](float) { return 600 * p.pitch; }, true);
        // Wing beats 90 ms apart, from 0.05 to 0.77 s, sinking from full level to 0.52 as the bat
        // gets away.
        mixInto(b, flap, 0.05f + 0.09f * k, 1.0f - 0.06f * k);
    }
    for (float at : {0.1f, 0.45f, 0.8f})
        mixInto(b, tone(3600 * p.pitch, 0.04f, 0.004f, 0.035f, 2800 * p.pitch),
                at + r.range(0, 0.05f), 0.25f);
    return b;
}

Buffer flush(Random& r, const P& p) {
    Buffer b = silence(p.len);
    mixInto(b, metal(r, 350, 0.1f, 0.2f), 0, 0.6f);
    Buffer swirl = wobble(r, p.len, 3);
    // The water starts 0.15 s after the handle and is shorter by the same time. Its long release
    // of 1.2 s is the cistern running empty, while the centre sweeps between 400 and 1600 Hz as
    // the water turns.
    Buffer rush = shapedNoise(
        r, p.len - 0.15f, 0.5f,
        [&](float t) {
            return adsr(t, p.len - 0.15f, 0.3f, 1.2f) *
                   (0.6f + 0.4f * swirl[std::min<std::size_t>(samplesFor(t), swirl.size() - 1)]);
        },
        [&](float t) { return 1000 + 600 * std::sin(kTwoPi * 0.5f * t); }, true);
    mixInto(b, rush, 0.15f, 1.0f);
    // Thirty gurgles, each gliding upwards, spread from 0.3 s to 0.6 s before the end. The length
    // must therefore be more than 0.9 s.
    for (int k = 0; k < 30; ++k)
        mixInto(b, tone(r.range(200, 700), 0.08f, 0.005f, 0.05f, r.range(800, 1400)),
                r.range(0.3f, p.len - 0.6f), 0.15f);
    reverb(b, 0.25f, 0.6f, 0.4f, 0.3f);
    return b;
}

// var: 0 the knight raises his sword, 1 lowers it
Buffer knight(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // Three plates of armour shift before the sword moves, 0.12 s apart with a little random
    // delay.
    for (int k = 0; k < 3; ++k)
        mixInto(b, metal(r, r.range(350, 600) * p.pitch, 0.12f, 0.3f),
                0.12f * k + r.range(0, 0.03f), 0.8f);
    const bool up = p.var == 0;
    Buffer scrape = shapedNoise(
        r, 0.5f, 6.0f, [&](float t) { return adsr(t, 0.5f, 0.05f, 0.15f); },
        [&](float t) { return (up ? 2000 + 3000 * t : 3500 - 3000 * t) * p.pitch; });
    mixInto(b, scrape, up ? 0.35f : 0.1f, 1.2f);
    // Only the lowered sword meets the ground, 0.3 s before the end.
    if (!up) mixInto(b, strike(r, {{75, 1, 0.12f}}, 0.2f, 0.01f, 500), p.len - 0.3f, 0.6f);
    reverb(b, 0.25f, 0.8f, 0.4f, 0.3f);
    return b;
}

Buffer bones(Random& r, const P& p) {
    Buffer b = silence(p.len);
    // 45 small knocks for each second, scattered evenly, so a longer clip is not thinner. The last
    // and deepest knock, near the end, is the skeleton coming to a stand.
    const int n = static_cast<int>(45 * p.len);
    for (int k = 0; k < n; ++k)
        mixInto(b,
                strike(r,
                       {{r.range(1000, 1500) * p.pitch, 1, 0.015f},
                        {r.range(2100, 2600) * p.pitch, 0.5f, 0.01f}},
                       0.04f, 0.001f, 6000),
                r.range(0, p.len - 0.15f), r.range(0.3f, 1.0f));
    mixInto(b, wood(r, 500 * p.pitch, 0.04f, 0.1f, 4000), p.len - 0.15f, 1.0f);
    reverb(b, 0.2f, 0.6f, 0.4f, 0.2f);
    return b;
}

Buffer victory(Random& r, const P& p) {
    Buffer b = silence(p.len);
    const float chords[2][3] = {{-19, -12, -4}, {-16, -9, -5}};  // D minor, then F major
    for (int c = 0; c < 2; ++c)
        for (float n : chords[c])
            for (float det : {-0.05f, 0.05f}) {
                Saw s;
                s.setPhase(r.uniform());
                // The first chord lasts 0.55 of the clip and the second starts at 0.4, so they
                // overlap for 0.15. The second then runs for 0.6 and ends with the clip.
                const float start = c * p.len * 0.4f, len = p.len * (c == 0 ? 0.55f : 0.6f);
                // The buffer's size is checked as well, because start and length are rounded
                // separately and could reach a sample past the end.
                for (int i = samplesFor(start);
                     i < samplesFor(start + len) && i < static_cast<int>(b.size()); ++i)
                    b[i] += s.next(noteHz(n + det) * p.pitch) *
                            adsr(seconds(i) - start, len, 0.4f, 0.6f) * 0.08f;
            }
    lowpass(b, 1800);
    for (int k = 0; k < 4; ++k)
        mixInto(b, glock(noteHz(static_cast<float>(3 + 4 * (k % 3))) * p.pitch, 0.9f, 1.2f),
                0.2f + 0.55f * k, 0.25f);
    reverb(b, 0.45f, 0.9f, 0.4f, 0.6f);
    return b;
}

// var: 0 a battery clicks in and buzzes, 1 a magnet clacks and hums
Buffer electric(Random& r, const P& p) {
    Buffer b = silence(p.len);
    mixInto(b, metal(r, (p.var == 0 ? 1600.0f : 500.0f) * p.pitch, 0.05f, 0.2f), 0, 1);
    Saw s;
    Noise n(r);
    Biquad lp;
    lp.lowpass(p.var == 0 ? 3000.0f : 600.0f);
    // The current starts 50 ms after the contact, and t is counted from there, so its envelope
    // opens at the right moment.
    for (int i = samplesFor(0.05f); i < static_cast<int>(b.size()); ++i) {
        const float t = seconds(i) - 0.05f;
        // The battery's buzz is a saw whose level is shaken by noise; the magnet's hum is two
        // steady sines, 60 Hz and its octave.
        const float x = p.var == 0 ? s.next(120) * (0.6f + 0.4f * n.white())
                                   : std::sin(kTwoPi * 60 * t) + 0.4f * std::sin(kTwoPi * 120 * t);
        b[i] += lp.process(x) * attackDecay(t, 0.01f, p.len * 0.8f) * 0.4f;
    }
    return b;
}

// ---- the catalogue ----

// How a clip is closed: faded at both ends, or as a loop (the scenes' audio sources that loop
// play these): crossfaded end into start, or already periodic as made.
enum class Loop { none, crossfade, periodic };

// One row for each clip. index is the key: it names the file, picks the noise and is what find()
// looks up, so it must be unique. group and use only describe the clip for soundCatalogue(), while
// peak is the level makeSound gives the finished clip.
struct Entry {
    int index;
    const char* group;
    const char* use;
    Recipe recipe;
    P p;
    float peak;
    // Comes last with a default, so that only rows that loop have to name it.
    Loop loop = Loop::none;
};

// Loudness by kind: steps and clicks sit under the rest; creatures and stingers are the loudest.
constexpr float kSoft = 0.55f, kUi = 0.5f, kMid = 0.75f, kLoud = 0.9f;

const std::vector<Entry>& entries() {
    // Built once, on the first call, and kept for the whole run. find() hands out pointers into
    // it, so it must not change afterwards; being local to the function, it is also ready for
    // callers that run during start-up.
    static const std::vector<Entry> e = [] {
        std::vector<Entry> v = {
            // Steps, four per floor, and the mouse's patter.
            {141, "step", "step, any other floor", stepAny, {1.0f, 0.16f}, kSoft},
            {142, "step", "step, any other floor", stepAny, {0.94f, 0.17f}, kSoft},
            {143, "step", "step, any other floor", stepAny, {1.06f, 0.15f}, kSoft},
            {144, "step", "step, any other floor", stepAny, {0.98f, 0.18f}, kSoft},
            {15, "step", "step, metal floor", stepMetal, {1.0f, 0.24f}, kSoft},
            {16, "step", "step, metal floor", stepMetal, {1.05f, 0.23f}, kSoft},
            {17, "step", "step, metal floor", stepMetal, {0.95f, 0.24f}, kSoft},
            {18, "step", "step, metal floor", stepMetal, {1.1f, 0.22f}, kSoft},
            {2, "step", "step, stone floor", stepStone, {1.0f, 0.14f}, kSoft},
            {3, "step", "step, stone floor", stepStone, {0.93f, 0.15f}, kSoft},
            {4, "step", "step, stone floor", stepStone, {1.07f, 0.13f}, kSoft},
            {5, "step", "step, stone floor", stepStone, {0.97f, 0.16f}, kSoft},
            {6, "step", "step, wooden floor", stepWood, {1.0f, 0.2f}, kSoft},
            {7, "step", "step, wooden floor", stepWood, {0.92f, 0.21f}, kSoft},
            {8, "step", "step, wooden floor", stepWood, {1.08f, 0.19f}, kSoft},
            {9, "step", "step, wooden floor", stepWood, {0.96f, 0.22f}, kSoft},
            {327, "step", "step, mouse form", stepMouse, {1.0f, 0.12f}, 0.4f},
            {328, "step", "step, mouse form", stepMouse, {1.08f, 0.11f}, 0.4f},
            {329, "step", "step, mouse form", stepMouse, {0.93f, 0.12f}, 0.4f},
            {330, "step", "step, mouse form", stepMouse, {1.15f, 0.1f}, 0.4f},
            {331, "step", "step, mouse form", stepMouse, {0.88f, 0.13f}, 0.4f},
            {332, "step", "step, mouse form", stepMouse, {1.03f, 0.12f}, 0.4f},

            // Interface.
            {127, "click", "button click (default of every button)", click, {1.0f, 0.045f, 0}, kUi},
            {192, "click", "button click, second kind", click, {0.8f, 0.04f, 1}, kUi},
            {40, "click", "switch click", click, {0.6f, 0.05f, 0}, kUi},
            {180, "click", "small mechanism click", click, {0.7f, 0.04f, 1}, kUi},
            {138, "click", "dial part passes a sector", click, {1.3f, 0.03f, 1}, 0.4f},
            {356, "click", "block passes a cell, tile lights", click, {1.5f, 0.025f, 1}, 0.4f},
            {134, "ratchet", "wheel lock: wheels 0 and 4", ratchet, {1.0f, 0.13f, 0}, kUi},
            {135, "ratchet", "wheel lock: wheel 1", ratchet, {1.12f, 0.12f, 1}, kUi},
            {136, "ratchet", "wheel lock: wheel 2", ratchet, {1.26f, 0.12f, 0}, kUi},
            {137, "ratchet", "wheel lock: wheel 3", ratchet, {1.4f, 0.11f, 1}, kUi},
            {178, "ratchet", "clock hand moves an hour", ratchet, {0.8f, 0.14f, 1}, kUi},
            {133, "tap", "tile touched, block grabbed or dropped", tap, {1.0f, 0.12f}, kUi},
            {190, "tap", "tile or point touched (other boards)", tap, {1.2f, 0.11f}, kUi},
            {173, "tap", "dull knock on stone (nothing happens)", stoneKnock, {1.0f, 0.25f}, kMid},
            {174, "tap", "stone tap", stoneKnock, {1.3f, 0.2f}, kMid},
            {175, "tap", "stone tap, lower", stoneKnock, {0.8f, 0.25f}, kMid},
            {176, "tap", "stone tap, higher", stoneKnock, {1.6f, 0.18f}, kMid},
            {132, "slide", "tile slides", slide, {1.0f, 0.32f}, kUi},
            {10, "page", "hint frame changes, book page", page, {1.0f, 0.45f}, kUi},
            {126, "page", "paper rustle", page, {0.8f, 0.5f}, kUi},
            {128, "ui", "panel or menu opens", uiOpen, {1.0f, 0.45f, 0}, kUi},
            {193, "ui", "soft confirm", uiOpen, {1.2f, 0.4f, 1}, kUi},
            {129, "ui", "message box closes", uiClose, {1.0f, 0.4f}, kUi},
            {194, "ui", "refused", uiError, {1.0f, 0.32f}, kUi},
            {125, "ui", "inventory opens", inventory, {1.0f, 0.4f}, kUi},
            {130, "whoosh", "monologue shows", softWhoosh, {1.0f, 0.55f, 0}, kUi},
            {131, "whoosh", "monologue hides", softWhoosh, {1.0f, 0.5f, 1}, kUi},
            {169, "whoosh", "first spirit dialogue ends", softWhoosh, {0.7f, 0.8f, 2}, kUi},
            {171, "spirit", "spirit dialogue opens", spirit, {1.0f, 1.4f, 0}, kMid},
            {118, "spirit", "a faceless one is set free", spirit, {1.0f, 1.8f, 1}, kMid},
            {78, "spirit", "ghostly whisper", whisper, {1.0f, 1.5f}, kMid},
            {97, "spirit", "whisper in the dark", whisper, {0.85f, 1.3f}, kMid},

            // Rewards and magic.
            {191, "shimmer", "heal, success after paying energy", shimmer, {1.0f, 1.2f, 0}, kMid},
            {195, "shimmer", "energy added", energy, {1.0f, 1.1f}, kMid},
            {63, "shimmer", "mask put on", shimmer, {1.0f, 0.9f, 2}, kMid},
            {64, "shimmer", "mask taken off", shimmer, {1.0f, 0.8f, 3}, kMid},
            {73, "shimmer", "magic shimmer", shimmer, {1.2f, 1.0f, 0}, kMid},
            {76, "shimmer", "sparkle", shimmer, {1.5f, 0.6f, 1}, kMid},
            {196, "shimmer", "magic chime", shimmer, {0.9f, 0.9f, 1}, kMid},
            {57, "chime", "item picked up", chime, {1.0f, 0.6f, 0}, kMid},
            {65, "chime", "item picked up, soft", chime, {1.0f, 0.55f, 1}, kMid},
            {59, "chime", "key picked up", keyJingle, {1.0f, 0.6f}, kMid},
            {62, "chime", "coin picked up", coin, {1.0f, 0.55f, 0}, kMid},
            {159, "chime", "coins poured out", coin, {0.9f, 1.1f, 1}, kMid},
            {69, "chime", "crystal picked up", chime, {1.0f, 0.9f, 2}, kMid},
            {81, "chime", "crystal taken out of a slot", chime, {1.0f, 0.8f, 3}, kMid},
            {82, "chime", "crystal set into a slot", crystalIn, {1.0f, 1.2f}, kMid},
            {122, "chime", "faceless one takes the right crystal", chime, {1.0f, 1.0f, 4}, kMid},
            {123, "chime", "faceless one gives the right crystal", chime, {0.9f, 1.0f, 5}, kMid},
            {139, "chime", "lock solved", chime, {1.2f, 0.8f, 0}, kMid},
            {119, "negative", "faceless one takes wrong crystal", negative, {1.0f, 0.65f, 0}, kMid},
            {120, "negative", "faceless one gives wrong crystal", negative, {1.0f, 0.5f, 1}, kMid},
            {177, "negative", "clock hands will not move", negative, {1.0f, 0.35f, 2}, kMid},
            {179, "negative", "lever will not move", negative, {0.7f, 0.4f, 2}, kMid},
            {306, "magic", "freezing ball armed", iceMagic, {1.0f, 0.7f, 0}, kMid},
            {307, "magic", "freezing ball disarmed", iceMagic, {1.0f, 0.5f, 1}, kMid},
            {308, "magic", "freezing ball fired", iceMagic, {1.0f, 0.8f, 2}, kLoud},
            {324, "magic", "mouse form taken", mouseMagic, {1.0f, 0.75f, 0}, kMid},
            {325, "magic", "mouse form left", mouseMagic, {1.0f, 0.75f, 1}, kMid},
            {71, "magic", "mantle put on", mantle, {1.0f, 1.1f, 0}, kMid},
            {70, "magic", "mantle taken off", mantle, {1.0f, 0.9f, 1}, kMid},
            {56, "magic", "portal jump", portal, {1.0f, 1.3f, 0}, kLoud},
            {68, "magic", "portal jump, other kind", portal, {1.2f, 1.1f, 1}, kLoud},
            {75, "magic", "portal whoosh", portal, {0.9f, 1.0f, 0}, kMid},
            {74, "magic", "magic whoosh", portal, {1.3f, 0.8f, 3}, kMid},
            {89, "magic", "jump into the chest", portal, {1.1f, 1.0f, 2}, kLoud},
            {72, "magic", "portal comes alive", portalHum, {1.0f, 1.6f}, kMid},
            {77, "magic", "dark power swells", darkSwell, {1.0f, 2.2f}, kMid},
            {114, "magic", "the picture's passage opens", passage, {1.0f, 1.8f}, kMid},
            {67, "magic", "symbol lock solved", symbolSolved, {1.0f, 1.6f}, kMid},
            {66, "magic", "symbol turns", symbolFlip, {1.0f, 0.25f}, kMid},
            {369, "magic", "the girl's puff, a dialogue done", puff, {1.0f, 0.55f}, kMid},
            {309, "ice", "creature frozen", freeze, {1.0f, 1.1f}, kLoud},
            {311, "ice", "ice broken", shatter, {1.0f, 1.2f}, kLoud},
            {115, "ice", "glass shatters", shatter, {0.8f, 1.0f}, kLoud},

            // Creatures.
            {334, "creature", "zone guardian strikes", growl, {1.0f, 1.1f, 0}, kLoud},
            {351, "creature", "atronach strikes, pickaxe kill", growl, {0.8f, 1.3f, 1}, kLoud},
            {352, "creature", "atronach burnt", creatureMix, {1.0f, 1.6f, 1}, kLoud},
            {357, "creature", "roar: a hunt starts", growl, {1.0f, 1.4f, 1}, kLoud},
            {358, "creature", "roar: a hunt starts", growl, {0.9f, 1.5f, 1}, kLoud},
            {359, "creature", "roar: a hunt starts", growl, {1.1f, 1.3f, 1}, kLoud},
            {360, "creature", "roar: a hunt starts", growl, {0.85f, 1.6f, 1}, kLoud},
            {161, "creature", "growl", growl, {1.1f, 1.0f, 0}, kLoud},
            {186, "creature", "low growl", growl, {0.8f, 1.2f, 0}, kLoud},
            {86, "creature", "distant roar (ambience)", growl, {0.9f, 1.4f, 2}, kMid},
            {87, "creature", "distant roar (ambience)", growl, {1.0f, 1.3f, 2}, kMid},
            {88, "creature", "distant roar (ambience)", growl, {0.8f, 1.5f, 2}, kMid},
            {117, "creature", "a faceless one is bound", moan, {1.0f, 1.8f}, kLoud},
            {163, "creature", "moan", moan, {0.85f, 1.6f}, kLoud},
            {28, "creature", "dementor strikes", shriek, {1.0f, 1.2f, 0}, kLoud},
            {366, "creature", "dementor sees the hero", shriek, {0.9f, 1.0f, 0}, kLoud},
            {367, "creature", "dementor sees the hero", shriek, {1.05f, 0.9f, 0}, kLoud},
            {368, "creature", "dementor sees the hero", shriek, {0.8f, 1.1f, 0}, kLoud},
            {164, "creature", "shriek", shriek, {1.15f, 0.9f, 0}, kLoud},
            {189, "creature", "shriek, lower", shriek, {0.7f, 1.1f, 0}, kLoud},
            {99, "creature", "distant scream (ambience)", shriek, {0.95f, 1.3f, 1}, kMid},
            {310, "creature", "dementor dies frozen", shriek, {0.9f, 1.5f, 2}, kLoud},
            {103, "creature", "spider attacks", creatureMix, {1.0f, 0.8f, 0}, kLoud},
            {347, "creature", "invisible one strikes", hiss, {1.0f, 0.8f}, kLoud},
            {188, "creature", "hiss", hiss, {1.15f, 0.7f}, kLoud},
            {162, "creature", "hiss, low", hiss, {0.8f, 0.9f}, kLoud},
            {361, "strike", "creature's blow", strikeBlow, {1.0f, 0.5f, 0}, kLoud},
            {362, "strike", "creature's blow", strikeBlow, {0.9f, 0.55f, 0}, kLoud},
            {363, "strike", "creature's blow", strikeBlow, {1.1f, 0.5f, 3}, kLoud},
            {60, "strike", "knight strikes", strikeBlow, {1.0f, 0.8f, 1}, kLoud},
            {22, "strike", "Kolya strikes", strikeBlow, {0.85f, 0.6f, 3}, kLoud},
            {85, "strike", "the Kolya trap kills", strikeBlow, {1.0f, 0.7f, 2}, kLoud},
            {44, "hurt", "hero hurt", hurt, {1.0f, 0.38f}, kMid},
            {172, "hurt", "hero hurt", hurt, {0.92f, 0.42f}, kMid},
            {21, "hurt", "hero falls", impact, {1.0f, 0.7f, 1}, kMid},
            {1, "hurt", "hero wakes with a gasp", gasp, {1.0f, 1.4f}, kMid},

            // Doors, drawers, chests.
            {11, "creak", "door creaks open", creak, {1.0f, 1.2f, 0}, kMid},
            {14, "creak", "door creaks, long", creak, {0.85f, 1.6f, 0}, kMid},
            {23, "creak", "door creaks open, other door", creak, {1.15f, 1.0f, 0}, kMid},
            {31, "creak", "chest lid creaks open", creak, {1.3f, 0.9f, 0}, kMid},
            {33, "creak", "wardrobe door creaks", creak, {0.95f, 1.3f, 0}, kMid},
            {51, "creak", "iron gate creaks", creak, {1.0f, 1.5f, 1}, kMid},
            {145, "creak", "metal door creaks open", creak, {0.85f, 1.3f, 1}, kMid},
            {42, "creak", "valve squeals", creak, {1.3f, 0.9f, 1}, kMid},
            {184, "creak", "pulley and rope", creak, {1.5f, 0.9f, 0}, kMid},
            {198, "creak", "chest opens", creak, {1.2f, 1.0f, 0}, kMid},
            {301, "creak", "heavy door opens", doorOpen, {0.8f, 1.55f, 0}, kMid},
            {322, "creak", "the door to the first zone opens", doorOpen, {0.7f, 1.55f, 0}, kMid},
            {55, "creak", "wardrobe door bursts open", doorOpen, {1.1f, 1.2f, 1}, kLoud},
            {104, "house", "floorboard creaks (ambience)", creak, {1.2f, 0.6f, 2}, kMid},
            {106, "house", "floorboard creaks (ambience)", creak, {1.0f, 0.8f, 2}, kMid},
            {107, "house", "the house settles (ambience)", creak, {0.7f, 1.0f, 2}, kMid},
            {108, "house", "floorboard creaks (ambience)", creak, {1.4f, 0.5f, 2}, kMid},
            {109, "house", "beam creaks (ambience)", creak, {0.6f, 1.1f, 2}, kMid},
            {110, "house", "floorboard creaks (ambience)", creak, {1.1f, 0.7f, 2}, kMid},
            {111, "house", "door moves in a draught (ambience)", creak, {0.9f, 1.0f, 2}, kMid},
            {13, "door", "door shuts", doorClose, {1.0f, 0.8f, 0}, kMid},
            {24, "door", "door shuts, other door", doorClose, {1.1f, 0.7f, 0}, kMid},
            {140, "door", "heavy door slams", doorClose, {1.0f, 1.0f, 1}, kLoud},
            {146, "door", "iron door clangs shut", doorClose, {1.0f, 1.4f, 2}, kLoud},
            {30, "door", "drawer closes", doorClose, {1.0f, 0.5f, 3}, kMid},
            {32, "door", "chest lid shuts", doorClose, {1.0f, 0.7f, 4}, kMid},
            {152, "door", "trapdoor falls shut", doorClose, {1.0f, 1.0f, 5}, kLoud},
            {154, "door", "crate lid shuts", doorClose, {1.0f, 0.6f, 6}, kMid},
            {29, "drawer", "drawer opens", drawerOpen, {1.0f, 0.5f, 0}, kMid},
            {197, "drawer", "drawer opens, other drawer", drawerOpen, {1.15f, 0.45f, 0}, kMid},
            {34, "drawer", "small cabinet opens", drawerOpen, {1.0f, 0.4f, 1}, kMid},
            {153, "drawer", "crate lid opens", drawerOpen, {1.0f, 0.8f, 2}, kMid},
            {151, "drawer", "trapdoor opens", drawerOpen, {1.0f, 1.1f, 3}, kMid},
            {25, "latch", "latch", lock, {1.0f, 0.2f, 0}, kMid},
            {26, "latch", "key turns in the lock", lock, {1.0f, 0.6f, 1}, kMid},
            {149, "latch", "key turns in the lock, other lock", lock, {0.9f, 0.6f, 1}, kMid},
            {27, "latch", "locked: the handle rattles", lock, {1.0f, 0.45f, 2}, kMid},
            {147, "latch", "gate unlocks", lock, {1.0f, 0.7f, 3}, kMid},
            {148, "latch", "padlock opens", lock, {1.0f, 0.4f, 4}, kMid},
            {150, "latch", "bolt slides", lock, {1.0f, 0.45f, 5}, kMid},

            // Levers, gears and chains.
            {35, "mechanism", "one of the three levers", lever, {1.0f, 0.55f, 0}, kMid},
            {36, "mechanism", "lever pulled", lever, {1.1f, 0.5f, 0}, kMid},
            {37, "mechanism", "lever pushed back", lever, {0.9f, 0.5f, 0}, kMid},
            {41, "mechanism", "heavy lever", lever, {1.0f, 0.7f, 1}, kMid},
            {38, "mechanism", "mechanism turns", mechRatchet, {1.0f, 0.8f, 0}, kMid},
            {183, "mechanism", "winding", mechRatchet, {1.2f, 1.0f, 1}, kMid},
            {39, "mechanism", "gears grind", gearGrind, {1.0f, 1.2f}, kMid},
            {93, "mechanism", "gear set in place", gear, {1.0f, 0.6f, 0}, kMid},
            {181, "mechanism", "gear tick", gear, {1.0f, 0.15f, 1}, kUi},
            {182, "mechanism", "spring lets go", gear, {1.0f, 0.7f, 2}, kMid},
            {43, "mechanism", "chain rattles", chain, {1.0f, 0.9f, 0}, kMid},
            {49, "mechanism", "chain rattles, heavier", chain, {0.7f, 1.1f, 0}, kMid},
            {50, "mechanism", "chain dragged", chain, {0.8f, 1.2f, 1}, kMid},
            {52, "mechanism", "bars clank", bars, {1.0f, 1.0f}, kMid},
            {160, "mechanism", "battery clicks in", electric, {1.0f, 0.45f, 0}, kMid},
            {165, "mechanism", "magnet clacks and hums", electric, {1.0f, 0.8f, 1}, kMid},
            {95, "bell", "clock solved", bellSound, {1.0f, 2.6f, 0}, kMid},
            {124, "bell", "bell tolls", bellSound, {1.0f, 3.2f, 1}, kMid},
            {167, "bell", "clock chimes", bellSound, {1.0f, 2.8f, 2}, kMid},

            // Stone.
            {80, "stone", "rock breaks, crystal freed", rock, {1.0f, 1.3f, 0}, kLoud},
            {48, "stone", "rubble falls", rock, {1.0f, 1.2f, 1}, kMid},
            {53, "stone", "stone thump", rock, {1.0f, 0.5f, 2}, kMid},
            {83, "stone", "obelisk turns", grind, {1.0f, 1.6f, 0}, kMid},
            {84, "stone", "staircase turns", grind, {0.8f, 2.8f, 1}, kMid},
            {349, "stone", "stone door below the levers moves", grind, {0.9f, 2.2f, 2}, kMid},
            {45, "stone", "stone slab slides", grind, {1.1f, 1.4f, 0}, kMid},
            {46, "stone", "stone grinds, short", grind, {1.2f, 0.7f, 0}, kMid},
            {47, "stone", "stone door rumbles", grind, {0.7f, 2.4f, 2}, kMid},
            {54, "stone", "secret passage opens", grind, {0.75f, 2.5f, 1}, kMid},
            {12, "impact", "box hits the floor", impact, {1.0f, 0.6f, 0}, kLoud},
            {113, "impact", "knocks on a door", impact, {1.0f, 0.8f, 2}, kMid},

            // Ambience stingers and the house's own events.
            {19, "ambience", "thunder", thunder, {1.0f, 3.6f, 0}, kLoud},
            {90, "ambience", "thunder", thunder, {0.9f, 4.0f, 0}, kLoud},
            {91, "ambience", "distant thunder", thunder, {0.8f, 4.2f, 1}, kMid},
            {92, "ambience", "distant thunder", thunder, {1.1f, 3.5f, 1}, kMid},
            {94, "ambience", "low boom", boom, {1.0f, 2.4f}, kLoud},
            {98, "ambience", "dissonant stab", stab, {1.0f, 2.0f, 0}, kLoud},
            {199, "ambience", "dark stinger with a bell", stab, {1.0f, 2.4f, 1}, kLoud},
            {100, "ambience", "heartbeat", heartbeat, {1.0f, 3.2f, 1}, kLoud, Loop::periodic},
            {101, "ambience", "dread swells", darkSwell, {0.9f, 3.0f}, kLoud},
            {158, "ambience", "wind", wind, {1.0f, 2.6f, 1}, kMid},
            {168, "ambience", "wind, low", wind, {0.7f, 3.0f, 1}, kMid},
            {116, "ambience", "water drips", water, {1.0f, 1.4f, 0}, kMid},
            {170, "ambience", "water splash", water, {1.0f, 0.9f, 1}, kMid},
            {121, "ambience", "clock ticks", clockTick, {1.0f, 2.1f}, kMid},
            {156, "fire", "fire flares up", fire, {1.0f, 1.6f, 1}, kMid},
            {157, "fire", "candle blown out", fire, {1.0f, 0.35f, 2}, kUi},
            {20, "fire", "flamethrower", fire, {1.0f, 1.6f, 0}, kLoud},
            {79, "fire", "a heart burns in the fire", heartBurn, {1.0f, 1.5f}, kLoud},
            {102, "special", "spider runs off", skitter, {1.0f, 1.3f}, kMid},
            {105, "special", "the speaker crackles", speaker, {1.0f, 1.0f}, kMid},
            {112, "special", "bat flies up", bat, {1.0f, 1.2f}, kMid},
            {185, "special", "toilet flush", flush, {1.0f, 3.0f}, kMid},
            {58, "special", "knight raises his sword", knight, {1.0f, 1.2f, 0}, kLoud},
            {61, "special", "knight lowers his sword", knight, {1.0f, 0.9f, 1}, kMid},
            {96, "special", "skeleton rises", bones, {1.0f, 1.0f}, kMid},
            {187, "special", "main menu after a won game", victory, {1.0f, 3.2f}, kMid},
        };
        // Played only by looping sources of the scenes (ambience, creatures' breath and
        // growls); a clip also played once (the flamethrower, the chains) keeps its fades.
        for (Entry& x : v)
            for (int i : {101, 116, 158, 162, 163, 168, 186, 188})
                if (x.index == i) x.loop = Loop::crossfade;
        // The rows above are grouped by use, for the reader. find() searches by halves and needs
        // them in order of index, and files and catalogue come out in that order too.
        std::sort(v.begin(), v.end(),
                  [](const Entry& a, const Entry& b) { return a.index < b.index; });
        return v;
    }();
    return e;
}

// Returns a pointer into the table, not owned by the caller, or null for a number that is not
// used. For 200 the search stops at 301, the next index present, and the comparison below turns
// that into null.
const Entry* find(int index) {
    const auto& e = entries();
    auto it = std::lower_bound(e.begin(), e.end(), index,
                               [](const Entry& a, int i) { return a.index < i; });
    return it != e.end() && it->index == index ? &*it : nullptr;
}

bool generateSounds(const Context& ctx, std::string& error) {
    // Writes one file for each row, for instance S57.wav. The first failure ends the run with the
    // earlier files already on disk and the reason in `error`.
    for (const auto& e : entries()) {
        const auto samples = makeSound(e.index, ctx.seed);
        const auto file =
            ctx.outDir / "SoundManager" / "Sounds" / ("S" + std::to_string(e.index) + ".wav");
        if (!writeWav(file, samples, kRate, error)) return false;
    }
    return true;
}

// Passes on generateSounds under the name "sounds"; the function is in an unnamed namespace, so
// other files cannot reach it directly.
const Registration registration{"sounds", &generateSounds};

}  // namespace

// The public view of the table: number, group, use and whether the clip loops, without the
// recipes. Both kinds of loop are reported as true. It is built from entries() on the first call,
// so the two cannot differ.
const std::vector<SoundInfo>& soundCatalogue() {
    static const std::vector<SoundInfo> c = [] {
        std::vector<SoundInfo> v;
        for (const auto& e : entries())
            v.push_back({e.index, e.group, e.use, e.loop != Loop::none});
        return v;
    }();
    return c;
}

// The one way from an index to finished samples. The same index and seed take the same path each
// time: the row is found, the pitch is shifted, the recipe runs, and the clip is closed as a loop
// or with fades.
std::vector<float> makeSound(int index, std::uint32_t seed) {
    const Entry* e = find(index);
    // An unknown number gives an empty clip, not an error.
    if (!e) return {};
    // Each clip has its own stream, named after its file. A new row or a changed recipe therefore
    // leaves the noise of the other clips as it was, and clips can be made in any order.
    Random r(seed, "S" + std::to_string(index));
    // Each seed tunes the whole set a hair differently, recipes with no noise of their own too.
    P p = e->p;
    // The first draw from the stream, up to 1.5% either way, made before the recipe runs. Another
    // draw put ahead of it would change every sound. p is a copy, so the table keeps its own
    // pitch.
    p.pitch *= r.range(0.985f, 1.015f);
    if (e->loop != Loop::none) {
        // Made longer by the crossfade, so the loop keeps the catalogue's length.
        const float overlap = e->loop == Loop::crossfade ? std::min(0.5f, 0.25f * p.len) : 0.0f;
        P longer = p;
        longer.len += overlap;
        // The recipe sees only the longer time, so its envelopes stretch with it; the same overlap
        // must go to closeLoop, which joins the ends.
        Buffer b = synth::closeLoop(e->recipe(r, longer), samplesFor(overlap));
        // A loop is brought to its peak without the fades used below, since a fade would be heard
        // as a dip on every pass.
        synth::finishLoop(b, e->peak);
        return b;
    }
    Buffer b = e->recipe(r, p);
    // Steps and clicks are short: a long fade would eat them.
    const bool shortOne = b.size() < static_cast<std::size_t>(samplesFor(0.3f));
    // Under 0.3 s the closing fade is 8 ms in place of 40. A click of 45 ms would otherwise spend
    // nearly all of its length fading out.
    finish(b, e->peak, shortOne ? 0.001f : 0.003f, shortOne ? 0.008f : 0.04f);
    return b;
}

}  // namespace assetgen
