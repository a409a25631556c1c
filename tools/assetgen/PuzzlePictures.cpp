// Puzzle panel pictures: lock wheels, padlocks, sliding tiles, unblock blocks, coins with a
// front and a back, arrow tiles, a key and the dial parts. Drawn from signed distances with a
// soft edge, a bevel lit from the upper left and a dark outline, so they read on the dark
// panel boards at phone sizes.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Generator.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

struct P {
    float x, y;
};
struct Rgb {
    float r, g, b;
};
// Unpacks 0xRRGGBB into channels from 0 to 1. Shifts bind tighter than &, so each byte is moved
// down before it is masked: 0xc8922e gives 200, 146 and 46 over 255, about 0.78, 0.57 and 0.18.
Rgb hex(unsigned v) {
    return {static_cast<float>(v >> 16 & 0xFF) / 255.0f, static_cast<float>(v >> 8 & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f};
}
// Does not clamp. A bevel highlight may push a channel above 1, and it stays there through
// blending until bytes() clamps it.
Rgb scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

using Sdf = std::function<float(P)>;

// `half` reaches the outer edge with the rounding included, because the box is shrunk by `round`
// and grown back by it. With half 60 and round 12, a point 60 to the right of the centre has dx 12
// and dy -48, so the result is 12 + 0 - 12 = 0, exactly on the edge.
Sdf roundBox(P c, P half, float round) {
    return [=](P p) {
        const float dx = std::abs(p.x - c.x) - half.x + round;
        const float dy = std::abs(p.y - c.y) - half.y + round;
        const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f) - round;
    };
}
Sdf disc(P c, float r) {
    return [=](P p) { return std::hypot(p.x - c.x, p.y - c.y) - r; };
}
Sdf ring(P c, float r, float w) {
    // r is the middle of the band and w is half its thickness: r 50 with w 2.5 covers radii 47.5
    // to 52.5.
    return [=](P p) { return std::abs(std::hypot(p.x - c.x, p.y - c.y) - r) - w; };
}
Sdf segment(P a, P b, float r) {
    return [=](P p) {
        const float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
        // The projection onto the line is clamped to its ends, which gives the stroke round caps.
        // The floor keeps the division finite when a equals b; the shape is then a disc of radius
        // r.
        const float h = clamp01((px * bx + py * by) / std::max(bx * bx + by * by, 1e-6f));
        return std::hypot(px - bx * h, py - by * h) - r;
    };
}
Sdf triangle(P a, P b, P c) {
    return [=](P p) {
        auto edge = [&](P u, P v) {
            const float ex = v.x - u.x, ey = v.y - u.y, wx = p.x - u.x, wy = p.y - u.y;
            // Divides by the squared edge length without a floor, so the three corners must be
            // distinct points.
            const float h = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            const float dx = wx - ex * h, dy = wy - ey * h;
            return std::make_pair(dx * dx + dy * dy, ex * wy - ey * wx);
        };
        const auto e0 = edge(a, b), e1 = edge(b, c), e2 = edge(c, a);
        const float d = std::sqrt(std::min({e0.first, e1.first, e2.first}));
        // Either winding order is accepted: the point is inside when the three cross products
        // agree in sign, and a zero, on an edge line, counts for both.
        const bool inside = (e0.second >= 0 && e1.second >= 0 && e2.second >= 0) ||
                            (e0.second <= 0 && e1.second <= 0 && e2.second <= 0);
        return inside ? -d : d;
    };
}
// The smallest distance wins, so an edge of one part that lies deep inside another gets neither
// bevel nor outline and the parts read as one body. An empty list gives 1e9, which fill() skips
// everywhere.
Sdf unite(std::vector<Sdf> v) {
    return [v = std::move(v)](P p) {
        float d = 1e9f;
        for (const auto& s : v) d = std::min(d, s(p));
        return d;
    };
}
// Negative only inside a and outside b. The edge left by the cut is a real edge of the result, so
// fill() bevels and outlines it like the rest.
Sdf cut(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}

// A canvas of floating point colour and alpha that starts fully transparent. Fills are painted in
// call order, later ones over earlier ones, and bytes() turns the result into 8 bits per channel.
class Picture {
  public:
    Picture(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h * 4), 0.0f) {}

    // Fills the shape with a colour given per point, a bevel of `bevel` pixels and an outline.
    void fill(const Sdf& s, const std::function<Rgb(P)>& colour, float bevel = 4, float opacity = 1,
              bool outline = true) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Distances are taken at pixel centres, so a shape whose edge lies on a whole
                // coordinate covers whole pixels.
                const P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float d = s(p);
                // Cover is already 0 from d = 0.5 outwards; leaving here saves the colour and the
                // four gradient samples for pixels that cannot change.
                if (d > 1.5f) continue;
                // A ramp one pixel wide: half cover on the edge itself, full cover half a pixel
                // inside it.
                const float cover = clamp01(0.5f - d) * opacity;
                Rgb c = colour(p);
                if (bevel > 0 && d > -bevel) {
                    // Light from the upper left on the bevel, shade on the lower right.
                    const float e = 0.5f;
                    const float gx = s({p.x + e, p.y}) - s({p.x - e, p.y});
                    const float gy = s({p.x, p.y + e}) - s({p.x, p.y - e});
                    // The gradient points out of the shape and y grows downwards, so an upper left
                    // edge has both parts near -0.7 and lit near 1, and a lower right edge has lit
                    // near -1.
                    const float lit = (-gx - gy) * 0.7f;
                    // 1 on the edge and 0 at `bevel` pixels inside, so the light fades out
                    // smoothly into the flat face. At the edge the colour is scaled by about 1.45
                    // or 0.55.
                    const float t = 1.0f - (-d / bevel);
                    c = scale(c, 1.0f + lit * 0.45f * t);
                }
                if (outline && d > -1.6f) c = scale(c, 0.35f);
                blend(x, y, c, cover);
            }
    }
    void fill(const Sdf& s, Rgb c, float bevel = 4, float opacity = 1, bool outline = true) {
        fill(
            s, [c](P) { return c; }, bevel, opacity, outline);
    }

    // Rows from the top, four bytes a pixel, with colour not multiplied by alpha. The clamp must
    // come before the conversion, as lit colours can exceed 1.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out(px_.size());
        for (std::size_t i = 0; i < px_.size(); ++i)
            out[i] = static_cast<std::uint8_t>(std::lround(clamp01(px_[i]) * 255.0f));
        return out;
    }
    int width() const { return w_; }
    int height() const { return h_; }

  private:
    void blend(int x, int y, Rgb c, float a) {
        float* d = &px_[static_cast<std::size_t>((y * w_ + x) * 4)];
        const float da = d[3], oa = a + da * (1 - a);
        // Nothing painted yet and nothing added: returning avoids dividing 0 by 0 below, where the
        // colour is brought back from its alpha-weighted sum.
        if (oa <= 0) return;
        d[0] = (c.r * a + d[0] * da * (1 - a)) / oa;
        d[1] = (c.g * a + d[1] * da * (1 - a)) / oa;
        d[2] = (c.b * a + d[2] * da * (1 - a)) / oa;
        d[3] = oa;
    }
    int w_, h_;
    std::vector<float> px_;
};

// Wood with soft grain along x (or y), from a per-picture stream.
std::function<Rgb(P)> wood(Rgb base, bool alongX, float seed) {
    return [=](P p) {
        const float u = alongX ? p.y : p.x, v = alongX ? p.x : p.y;
        // u runs across the grain and gives bands about 14 pixels apart; the inner sine bends them
        // slowly along v. g stays within 0 and 1, so the base is scaled by 0.86 to 1.06.
        const float g =
            std::sin(u * 0.45f + std::sin(v * 0.03f + seed) * 2.2f + seed) * 0.5f + 0.5f;
        return scale(base, 0.86f + g * 0.2f);
    };
}

Picture wheel() {
    Picture pic(128, 256);
    const Sdf body = roundBox({64, 128}, {56, 124}, 14);
    // A drum: bright across the middle, dark towards the top and bottom edges.
    pic.fill(
        body,
        [](P p) {
            const float t = (p.y - 128.0f) / 124.0f;
            // t is -1 at the top, 0 in the middle and 1 at the bottom, so the brightness runs
            // 0.35, 1.10, 0.35.
            const float k = 0.35f + 0.75f * std::cos(t * kPi * 0.5f);
            return scale(hex(0x5a4330), k);
        },
        3);
    for (float y : {10.0f, 246.0f}) pic.fill(roundBox({64, y}, {60, 8}, 4), hex(0xb08a3e), 3);
    // The reading window: a brighter band where the face shows.
    pic.fill(
        roundBox({64, 128}, {50, 46}, 8), [](P) { return hex(0x2a2019); }, 2, 0.85f);
    return pic;
}

Picture padlock(bool open) {
    Picture pic(128, 128);
    const float lift = open ? 18.0f : 0.0f;
    // The ring loses its lower part to the box, from y 58 down when closed, which leaves an arch.
    // The legs then start at the height of the ring's centre, 26 to either side of it, so they
    // meet the arch without a step.
    const Sdf shackle = cut(ring({open ? 74.0f : 64.0f, 52.0f - lift}, 26, 7),
                            roundBox({64, 80 - lift * 0.5f}, {60, 22}, 0));
    pic.fill(unite({shackle,
                    segment({open ? 48.0f : 38.0f, 52.0f - lift}, {open ? 48.0f : 38.0f, 70}, 7),
                    segment({open ? 100.0f : 90.0f, 52.0f - lift},
                            {open ? 100.0f : 90.0f, open ? 60.0f : 70.0f}, 7)}),
             hex(0x9aa0a8), 3);
    // Painted after the shackle so that it covers the ends of the legs.
    pic.fill(roundBox({64, 88}, {40, 32}, 8), hex(open ? 0x6fbf5a : 0xc8922e), 5);
    pic.fill(unite({disc({64, 82}, 8), triangle({58, 84}, {70, 84}, {64, 104})}), hex(0x1c140c), 0,
             1, false);
    return pic;
}

Picture tile() {
    Picture pic(128, 128);
    pic.fill(roundBox({64, 64}, {60, 60}, 12), wood(hex(0x8a6238), true, 1.3f), 7);
    pic.fill(roundBox({64, 64}, {44, 44}, 10), wood(hex(0x7a5430), true, 2.1f), 3, 0.6f, false);
    return pic;
}

Picture block(int length, bool vertical, bool target) {
    // Each cell is 128 pixels and the body keeps 6 pixels free at each end and side. A length of 3
    // gives a 384 by 128 picture with a 372 by 116 body.
    const int along = 128 * length - 12, across = 116;
    Picture pic(vertical ? 128 : 128 * length, vertical ? 128 * length : 128);
    const P c{static_cast<float>(pic.width()) / 2, static_cast<float>(pic.height()) / 2};
    const P half = vertical ? P{across / 2.0f, along / 2.0f} : P{along / 2.0f, across / 2.0f};
    const Rgb base = target ? hex(0xb3261e)
                            : hex(length == 2   ? 0x8c6a3f
                                  : length == 3 ? 0x6f5a3a
                                                : 0x5e4a34);
    // The grain follows the long side, and the length doubles as the grain's seed, so blocks of
    // different lengths differ in pattern.
    pic.fill(roundBox(c, half, 18), wood(base, !vertical, static_cast<float>(length)), 9);
    // Grip lines across the middle, so the axis of travel reads at a glance.
    for (int k = -1; k <= 1; ++k) {
        const float o = static_cast<float>(k) * 14.0f;
        const Sdf line = vertical ? segment({c.x - 26, c.y + o}, {c.x + 26, c.y + o}, 3)
                                  : segment({c.x + o, c.y - 26}, {c.x + o, c.y + 26}, 3);
        pic.fill(line, scale(base, 0.55f), 0, 0.9f, false);
    }
    if (target && !vertical) {
        const float x = c.x + half.x - 40;
        pic.fill(triangle({x, c.y - 22}, {x + 26, c.y}, {x, c.y + 22}), hex(0xffd27a), 2);
    }
    return pic;
}

Picture coin(bool front) {
    Picture pic(128, 128);
    const Rgb metal = front ? hex(0xd9a93a) : hex(0x8d8f96);
    pic.fill(
        disc({64, 64}, 60),
        [=](P p) {
            // 1.05 at the upper left corner falling to 0.70 at the lower right, in line with the
            // light on the bevel.
            const float k = 1.05f - (p.x + p.y) / 256.0f * 0.35f;
            return scale(metal, k);
        },
        7);
    pic.fill(ring({64, 64}, 50, 2.5f), scale(metal, 0.6f), 0, 1, false);
    if (front) {
        // A crown: its points mark which way is up.
        pic.fill(
            unite({roundBox({64, 78}, {28, 9}, 3), triangle({36, 70}, {46, 70}, {38, 38}),
                   triangle({54, 70}, {74, 70}, {64, 30}), triangle({82, 70}, {92, 70}, {90, 38})}),
            hex(0xfff0b0), 3);
        pic.fill(disc({64, 96}, 6), hex(0xb3261e), 2);
    } else {
        // The back: a plain cross of four dots, the same every way round.
        for (P d : {P{64, 40}, P{64, 88}, P{40, 64}, P{88, 64}})
            pic.fill(disc(d, 7), scale(metal, 0.55f), 2);
        pic.fill(disc({64, 64}, 10), scale(metal, 0.45f), 2);
    }
    return pic;
}

Picture arrowTile(bool lit) {
    Picture pic(128, 128);
    pic.fill(roundBox({64, 64}, {58, 58}, 12), hex(lit ? 0x4a3a1c : 0x2b2620), 6);
    const Rgb a = lit ? hex(0xffd25a) : hex(0x8f7f66);
    pic.fill(unite({roundBox({50, 64}, {28, 10}, 3), triangle({70, 36}, {104, 64}, {70, 92})}), a,
             3);
    return pic;
}

Picture key() {
    Picture pic(128, 128);
    // The hole is cut from the bow before the parts are united, so the cut does not touch the
    // shaft or the teeth.
    const Sdf bow = cut(disc({34, 64}, 24), disc({34, 64}, 10));
    pic.fill(unite({bow, roundBox({78, 64}, {40, 7}, 3), roundBox({104, 76}, {6, 12}, 2),
                    roundBox({88, 74}, {5, 9}, 2)}),
             hex(0xd9a93a), 4);
    return pic;
}

// A dial part points left from its centre (the panel turns it towards the finger).
Picture dialPart(int k) {
    Picture pic(256, 256);
    // Parts 1, 2 and 3 reach 90, 68 and 46 pixels while their hubs grow to 24, 28 and 32, so a
    // higher number is shorter but wider at the centre.
    const float reach = 112.0f - static_cast<float>(k) * 22.0f;
    const Rgb c = k == 1 ? hex(0xc8922e) : k == 2 ? hex(0x9aa0a8) : hex(0xb5653a);
    pic.fill(unite({segment({128, 128}, {128 - reach + 18, 128}, 9),
                    triangle({128 - reach, 128}, {128 - reach + 26, 112}, {128 - reach + 26, 144}),
                    disc({128, 128}, 20 + static_cast<float>(k) * 4)}),
             c, 4);
    return pic;
}

Picture dial() {
    Picture pic(256, 256);
    pic.fill(disc({128, 128}, 124), hex(0x2c241c), 8);
    pic.fill(ring({128, 128}, 112, 3), hex(0x6a5436), 0, 1, false);
    // The eight sectors a part can point to, as brass studs.
    for (float deg : {90.0f, 43.0f, 0.0f, -45.0f, -90.0f, -135.0f, 180.0f, 135.0f}) {
        const float a = deg * kPi / 180.0f;
        // The sine is subtracted because y grows downwards: 90 degrees lands at (128, 24), the top
        // of the dial.
        pic.fill(disc({128 + std::cos(a) * 104, 128 - std::sin(a) * 104}, 8), hex(0xb08a3e), 3);
    }
    return pic;
}

bool write(const Context& ctx, const std::string& name, const Picture& p, std::string& error) {
    return writePng(ctx.outDir / "Puzzles" / "pictures" / (name + ".png"), p.width(), p.height(),
                    p.bytes(), error);
}

// The chain and the loops stop at the first write that fails, with the files before it already
// written. Success leaves 25 pictures: 10 named here, 3 dial parts and 12 blocks such as "blockV3"
// and "targetH2".
bool generatePuzzlePictures(const Context& ctx, std::string& error) {
    bool ok =
        write(ctx, "wheel", wheel(), error) && write(ctx, "lockClosed", padlock(false), error) &&
        write(ctx, "lockOpen", padlock(true), error) && write(ctx, "tile", tile(), error) &&
        write(ctx, "coinFront", coin(true), error) && write(ctx, "coinBack", coin(false), error) &&
        write(ctx, "arrowTile", arrowTile(false), error) &&
        write(ctx, "arrowTileLit", arrowTile(true), error) && write(ctx, "key", key(), error) &&
        write(ctx, "dial", dial(), error);
    for (int k = 1; ok && k <= 3; ++k)
        ok = write(ctx, "detal" + std::to_string(k), dialPart(k), error);
    for (int len = 2; ok && len <= 4; ++len)
        for (int v = 0; ok && v < 2; ++v)
            for (int t = 0; ok && t < 2; ++t)
                ok = write(
                    ctx,
                    std::string(t ? "target" : "block") + (v ? "V" : "H") + std::to_string(len),
                    block(len, v != 0, t != 0), error);
    return ok;
}

// generatePuzzlePictures sits in an unnamed namespace, so other files cannot name it; this object
// is what passes it on.
const Registration registration{"puzzlepictures", &generatePuzzlePictures};

}  // namespace

}  // namespace assetgen
