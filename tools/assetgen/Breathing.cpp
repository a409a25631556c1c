// The hero's breathing loops of the low-energy feedback: calm, laboured, panting, and the
// quick sniffing of the mouse form. Each loop is a whole number of breaths, so it repeats
// without a seam.

#include <cmath>
#include <string>

#include "Generator.h"
#include "Synth.h"
#include "Wav.h"

namespace assetgen {

namespace {
using namespace synth;

struct Breath {
    const char* name;
    float cycle;     // seconds per breath
    int cycles;      // breaths in the loop
    float inShare;   // part of the cycle spent breathing in
    float centreHz;  // where the air noise sits
    float gain;
};

Buffer breathing(Random& r, const Breath& b) {
    const float len = b.cycle * static_cast<float>(b.cycles);
    Buffer out(static_cast<std::size_t>(samplesFor(len)), 0.0f);
    Noise n(r);
    Biquad air, throat;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = seconds(static_cast<int>(i));
        const float ph = std::fmod(t, b.cycle) / b.cycle;
        // Breathing in rises and stops; breathing out is longer, lower and fades.
        float g, hz;
        if (ph < b.inShare) {
            const float u = ph / b.inShare;
            g = smoothstep(0.0f, 0.35f, u) * (1 - smoothstep(0.8f, 1.0f, u)) * 0.8f;
            hz = b.centreHz * (1.1f + 0.25f * u);
        } else {
            const float u = (ph - b.inShare) / (1 - b.inShare);
            g = smoothstep(0.0f, 0.12f, u) * (1 - smoothstep(0.45f, 0.95f, u));
            hz = b.centreHz * (0.95f - 0.2f * u);
        }
        air.bandpass(hz, 1.6f);
        throat.bandpass(hz * 0.45f, 3.0f);
        const float w = n.white();
        out[i] = (air.process(w) + 0.5f * throat.process(n.pink())) * g * b.gain;
    }
    lowpass(out, 3800);
    return out;
}

bool generateBreathing(const Context& ctx, std::string& error) {
    static const Breath breaths[] = {
        {"dih1", 3.6f, 3, 0.4f, 900, 0.6f},
        {"dih2", 2.4f, 4, 0.38f, 1000, 0.8f},
        {"dih3", 1.3f, 7, 0.42f, 1150, 1.0f},
        {"dihMouse", 0.45f, 12, 0.5f, 2600, 0.5f},
    };
    for (const auto& b : breaths) {
        Random r(ctx.seed, b.name);
        Buffer s = breathing(r, b);
        finish(s, 0.5f * b.gain, 0.001f, 0.001f);
        if (!writeWav(ctx.outDir / "Hero" / "Breath" / (std::string(b.name) + ".wav"), s, kRate,
                      error))
            return false;
    }
    return true;
}

const Registration registration{"breathing", &generateBreathing};

}  // namespace

}  // namespace assetgen
