// Inventory pictures, drawn from shapes given as signed distances: each item is a few filled
// shapes with a bevel, lit from the upper left, and the whole silhouette gets a thin light rim
// so it reads on the dark inventory panel even at half size.

#include "ItemPictures.h"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "Generator.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

struct V2 {
    float x = 0, y = 0;
    V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
    V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
    V2 operator*(float k) const { return {x * k, y * k}; }
};
float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float len(V2 a) {
    return std::sqrt(dot(a, a));
}
// Picture y grows downwards, so positive degrees turn clockwise on screen: rot({1, 0}, 90) gives
// {0, 1}, which points down.
V2 rot(V2 p, float deg) {
    const float a = deg * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Eases from 0 at `a` to 1 at `b` and stays flat beyond them. The two limits must differ, because
// their difference is the divisor.
float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

struct Rgb {
    float r = 0, g = 0, b = 0;
    Rgb operator*(float k) const { return {r * k, g * k, b * k}; }
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
};
Rgb mix(Rgb a, Rgb b, float t) {
    return a * (1 - t) + b * t;
}
// Takes 0xRRGGBB and gives channels from 0 to 1; the red of 0xC79A3E is 199 / 255, about 0.78.
Rgb hex(unsigned v) {
    return {static_cast<float>(v >> 16 & 0xFF) / 255.0f, static_cast<float>(v >> 8 & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f};
}

// ---- shapes: signed distance in picture pixels, negative inside ----

using Sdf = std::function<float(V2)>;

Sdf circle(V2 c, float r) {
    return [=](V2 p) { return len(p - c) - r; };
}
// The point is turned back by `deg`, so the test runs along the box's own axes. Rounding shrinks
// the half sizes first and grows the result afterwards, which keeps the outer size. With half 14
// and round 4, a point 14 to the right gives d.x = 4, and 4 - 4 = 0 lies on the edge.
Sdf box(V2 c, V2 half, float deg = 0, float round = 0) {
    return [=](V2 p) {
        const V2 q = rot(p - c, -deg);
        const V2 d{std::abs(q.x) - half.x + round, std::abs(q.y) - half.y + round};
        const V2 m{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        return len(m) + std::min(std::max(d.x, d.y), 0.0f) - round;
    };
}
Sdf capsule(V2 a, V2 b, float r) {
    return [=](V2 p) {
        const V2 pa = p - a, ba = b - a;
        // The clamp picks the nearest point of the segment, which makes the ends round. The small
        // floor on the divisor lets equal end points work and give a circle.
        const float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f));
        return len(pa - ba * h) - r;
    };
}
Sdf ellipse(V2 c, float rx, float ry, float deg = 0) {
    return [=](V2 p) {
        const V2 q = rot(p - c, -deg);
        // An estimate that is zero on the edge and exact when both radii are equal, where it
        // reduces to len(q) - r. At the centre k1 is zero, so the smaller radius stands in there.
        const float k0 = len({q.x / rx, q.y / ry}), k1 = len({q.x / (rx * rx), q.y / (ry * ry)});
        return k1 > 1e-6f ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
    };
}
Sdf polygon(std::vector<V2> v) {
    // Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips
    // at each edge crossed by a ray from the point, so the winding does not matter and hollow
    // outlines work. The list must not be empty, and neighbouring corners must differ, or dot(e,
    // e) divides by zero.
    return [v = std::move(v)](V2 p) {
        float d = dot(p - v[0], p - v[0]);
        float s = 1;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const V2 e = v[j] - v[i], w = p - v[i];
            const V2 b = w - e * clamp01(dot(w, e) / dot(e, e));
            d = std::min(d, dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
// A heart with its tip at the bottom, `size` tall.
Sdf heart(V2 c, float size) {
    return [=](V2 p0) {
        // Moves the point into a unit frame with the tip at 0, y upwards and the notch between the
        // lobes at 1. Mirroring x leaves one half to solve: an arc of radius 0.35355 around {0.25,
        // 0.75} for the lobe, and below it the nearer of the notch and the line x = y. The lobes
        // rise to about 1.104, so size 76 reaches some 84 pixels above the tip. The results are
        // multiplied by `size` to be pixels again.
        V2 p{(p0.x - c.x) / size, (c.y + size * 0.5f - p0.y) / size};
        p.x = std::abs(p.x);
        if (p.y + p.x > 1.0f) return (len(p - V2{0.25f, 0.75f}) - 0.35355f) * size;
        const V2 a = p - V2{0.0f, 1.0f};
        const float m = 0.5f * std::max(p.x + p.y, 0.0f);
        const V2 b = p - V2{m, m};
        return std::sqrt(std::min(dot(a, a), dot(b, b))) * (p.x - p.y > 0 ? 1.0f : -1.0f) * size;
    };
}
// The smaller distance wins. Combining shapes with min and max keeps the edge in the right place,
// but away from it the value can be nearer to zero than the true distance.
Sdf unite(Sdf a, Sdf b) {
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
Sdf unite(std::vector<Sdf> v) {
    return [v = std::move(v)](V2 p) {
        // The large start value lies far outside, so an empty list covers no pixel.
        float d = 1e9f;
        for (const auto& s : v) d = std::min(d, s(p));
        return d;
    };
}
Sdf subtract(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), b(p)); };
}
Sdf smoothUnite(Sdf a, Sdf b, float k) {
    return [=](V2 p) {
        // Where the distances differ by `k` or more, h is 0 or 1 and this is a plain union. Where
        // they are equal, h is 0.5 and the result is k / 4 lower, which fills the crease: k = 10
        // adds 2.5 pixels. `k` must not be zero.
        const float da = a(p), db = b(p), h = clamp01(0.5f + 0.5f * (db - da) / k);
        return db * (1 - h) + da * h - k * h * (1 - h);
    };
}
Sdf outline(Sdf a, float halfWidth) {
    return [=](V2 p) { return std::abs(a(p)) - halfWidth; };
}
// Keeps the side of a line through `at` that `normal` points away from.
Sdf halfPlane(V2 at, V2 normal) {
    // The normal may have any length except zero, because it is scaled to 1 here so that the
    // result is a distance in pixels.
    const float l = len(normal);
    const V2 n = normal * (1.0f / l);
    return [=](V2 p) { return dot(p - at, n); };
}
// Draws `s` as if placed at `at` and turned by `deg` (s is given around the origin).
Sdf placed(Sdf s, V2 at, float deg) {
    // The shape stays as it is and the point is carried back into its frame, so the inverse steps
    // run in reverse order: first the shift, then the turn by -deg.
    return [=](V2 p) { return s(rot(p - at, -deg)); };
}
// The same, drawn `k` times larger.
Sdf placed(Sdf s, V2 at, float deg, float k) {
    // Dividing the point enlarges the shape, and multiplying the result turns it back into picture
    // pixels, which the bevels and the edge coverage count in. At 1.2 a radius of 16 becomes 19.2.
    return [=](V2 p) { return s(rot(p - at, -deg) * (1.0f / k)) * k; };
}
// A star with `points` points.
Sdf star(V2 c, float outer, float inner, int points, float deg = -90) {
    std::vector<V2> v;
    // Outer and inner corners alternate, so five points make ten corners 36 degrees apart. With y
    // downwards, the default of -90 puts the first point at the top.
    for (int k = 0; k < points * 2; ++k) {
        const float a = (deg + 180.0f * k / points) * kPi / 180.0f, r = k % 2 ? inner : outer;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return polygon(v);
}

// ---- paint ----

struct Hit {
    // In picture pixels, not the finer pixels of the canvas. The normal below has length 1, or is
    // zero far inside a shape and where the distance has no slope.
    V2 p;
    float d;  // distance to the shape's edge (negative inside)
    V2 n;     // outward normal of the nearest edge
};
using Paint = std::function<Rgb(const Hit&)>;

// Its length is close to 1, so the dot product with a normal runs from about -1 to 1.
const V2 kLight{-0.55f, -0.83f};  // towards the light: up and to the left

// A solid colour with a bevel: the edges facing the light are brighter, the others darker,
// and the whole object is a little lighter at the top.
Paint solid(Rgb base, float bevel = 3.0f, float contrast = 0.55f) {
    return [=](const Hit& h) {
        // 1 on the shape's edge, falling to 0 at `bevel` pixels inside. With contrast 0.55 an edge
        // facing the light is multiplied by about 1.55 and one facing away by about 0.45. The
        // result may exceed 1, as clamping waits until Canvas::finish.
        const float edge = 1 - clamp01(-h.d / bevel);
        const float k = 1 + contrast * edge * dot(h.n, kLight);
        const float vert = 1.1f - 0.25f * h.p.y / 128.0f;
        return base * (k * vert);
    };
}
// Polished metal: a strong bevel and a soft diagonal sheen.
Paint metal(Rgb base, float bevel = 3.0f) {
    return [=](const Hit& h) {
        const float edge = 1 - clamp01(-h.d / bevel);
        // The wave depends on x + y, so its stripes run along the other diagonal and repeat about
        // every 70 units of that sum. It scales the colour between 0.8 and 1.15.
        const float sheen = 0.5f + 0.5f * std::sin((h.p.x + h.p.y) * 0.09f);
        const float k = (1 + 0.8f * edge * dot(h.n, kLight)) * (0.8f + 0.35f * sheen);
        return base * (k * (1.12f - 0.25f * h.p.y / 128.0f));
    };
}
// Grain: noise stretched along `deg`.
Paint grained(Rgb base, float deg, float scale, float depth, std::uint32_t seed,
              float bevel = 3.0f) {
    const Paint s = solid(base, bevel);
    // The seed picks a slice along the third noise axis, so each seed gets other grain at the same
    // scale.
    const float z = static_cast<float>(seed % 97) * 0.37f;
    return [=](const Hit& h) {
        const V2 q = rot(h.p, -deg);
        // The coordinate along the grain is scaled by only 0.15 of the other, which stretches the
        // noise about 6.7 times in that direction.
        const float n = stb_perlin_noise3(q.x * scale * 0.15f, q.y * scale, z, 0, 0, 0);
        return s(h) * (1 + depth * n);
    };
}
Paint speckled(Rgb base, float scale, float depth, std::uint32_t seed, float bevel = 4.0f) {
    const Paint s = solid(base, bevel);
    const float z = static_cast<float>(seed % 89) * 0.41f;
    return [=](const Hit& h) {
        // Three layers of noise, each with twice the frequency and half the strength of the one
        // before.
        const float n = stb_perlin_fbm_noise3(h.p.x * scale, h.p.y * scale, z, 2.0f, 0.5f, 3);
        return s(h) * (1 + depth * n);
    };
}
// Ignores edge and light, for ink, holes and glints that should not look raised.
Paint flat(Rgb c) {
    return [=](const Hit&) { return c; };
}

struct Area {
    float x0 = 0, y0 = 0, x1 = kItemPictureSize, y1 = kItemPictureSize;
};

// Paints at twice the size and averages down; colour is kept premultiplied by coverage.
class Canvas {
  public:
    static constexpr int kSs = 2, kN = kItemPictureSize * kSs;

    Canvas() : px_(static_cast<std::size_t>(kN) * kN) {}

    // Lays a shape over what is already there, so the order of calls is the depth order: things
    // behind must be filled first. `s` must return distances in picture pixels, and the paint
    // returns plain colour, which is multiplied by coverage here.
    void fill(const Sdf& s, const Paint& paint, float opacity = 1.0f, Area a = {}) {
        const int x0 = std::max(0, static_cast<int>(a.x0 * kSs)),
                  x1 = std::min(kN, static_cast<int>(a.x1 * kSs));
        const int y0 = std::max(0, static_cast<int>(a.y0 * kSs)),
                  y1 = std::min(kN, static_cast<int>(a.y1 * kSs));
        const float e = 0.35f;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const V2 p{(static_cast<float>(x) + 0.5f) / kSs,
                           (static_cast<float>(y) + 0.5f) / kSs};
                const float d = s(p);
                // Turns distance into coverage over a ramp one fine pixel wide. An edge through
                // the sample gives 0.5, a quarter of a picture pixel inside gives 1, and the same
                // distance outside gives 0.
                const float cov = clamp01(0.5f - d * kSs) * opacity;
                if (cov <= 0) continue;
                V2 n{0, 0};
                // Estimating the normal costs four more evaluations of the shape, so deep points
                // skip it and get a zero normal. Bevels have to stay below 10 pixels for this to
                // go unnoticed; the widest used here is 8.
                if (d > -10) {
                    // The slope is taken between samples 0.35 pixels to either side and scaled to
                    // length 1. It points towards growing distance, which is outwards.
                    const V2 g{s({p.x + e, p.y}) - s({p.x - e, p.y}),
                               s({p.x, p.y + e}) - s({p.x, p.y - e})};
                    const float gl = len(g);
                    if (gl > 1e-6f) n = g * (1.0f / gl);
                }
                const Rgb c = paint({p, d, n});
                Px& o = px_[static_cast<std::size_t>(y) * kN + x];
                // New over old: the old value keeps the share that the new shape leaves uncovered,
                // for alpha as well as for colour.
                o.r = c.r * cov + o.r * (1 - cov);
                o.g = c.g * cov + o.g * (1 - cov);
                o.b = c.b * cov + o.b * (1 - cov);
                o.a = cov + o.a * (1 - cov);
            }
    }
    void fill(const Sdf& s, Rgb c, float opacity = 1.0f) { fill(s, solid(c), opacity); }

    // The picture: averaged down, a dark line on the silhouette's edge and a light rim round it.
    std::vector<std::uint8_t> finish(Rgb rim, std::uint32_t seed) const {
        const int n = kItemPictureSize;
        std::vector<Px> small(static_cast<std::size_t>(n) * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Averages the four fine pixels. As their colour is already weighted by coverage,
                // empty ones lower the alpha without darkening the edge.
                Px s;
                for (int j = 0; j < kSs; ++j)
                    for (int i = 0; i < kSs; ++i) {
                        const Px& p = px_[static_cast<std::size_t>(y * kSs + j) * kN + x * kSs + i];
                        s.r += p.r;
                        s.g += p.g;
                        s.b += p.b;
                        s.a += p.a;
                    }
                const float k = 1.0f / (kSs * kSs);
                small[static_cast<std::size_t>(y) * n + x] = {s.r * k, s.g * k, s.b * k, s.a * k};
            }
        // Outside the picture counts as empty, so a shape that touches the border is outlined
        // there too.
        auto alphaAt = [&](int x, int y) {
            return x < 0 || y < 0 || x >= n || y >= n
                       ? 0.0f
                       : small[static_cast<std::size_t>(y) * n + x].a;
        };
        std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * n * 4);
        const int reach = 3;
        const float wearZ = static_cast<float>(seed % 251) * 0.713f + 0.31f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                Px p = small[static_cast<std::size_t>(y) * n + x];
                // Faint wear over every surface, different for every seed.
                const float wear =
                    1 + 0.04f * stb_perlin_noise3(x * 0.19f, y * 0.19f, wearZ, 0, 0, 0);
                p.r *= wear;
                p.g *= wear;
                p.b *= wear;
                // Distance to the silhouette (from outside) and whether the edge is near (inside).
                float outside = 99;
                // Set when the pixel or one of its four direct neighbours is less than half
                // covered. The distance above keeps its start value of 99 when no solid pixel is
                // within reach, which leaves no rim.
                bool nearEdge = false;
                for (int j = -reach; j <= reach; ++j)
                    for (int i = -reach; i <= reach; ++i) {
                        const float a = alphaAt(x + i, y + j);
                        const float dd = std::sqrt(static_cast<float>(i * i + j * j));
                        if (a > 0.5f) outside = std::min(outside, dd);
                        if (a < 0.5f && dd <= 1.0f) nearEdge = true;
                    }
                if (p.a > 0.5f && nearEdge) {  // darken the outermost pixels: a crisp outline
                    p.r *= 0.45f;
                    p.g *= 0.45f;
                    p.b *= 0.45f;
                }
                // The rim fades with distance from the silhouette: 0.9 at one pixel, about 0.34 at
                // two and nothing from 2.6, so a reach of 3 is enough. A wider fade needs a larger
                // reach. On the object itself the factor 1 - p.a below hides the rim.
                const float rimA = 0.9f * clamp01(1.0f - (outside - 1.0f) / 1.6f);
                // Object over rim (premultiplied).
                Px o{p.r + rim.r * rimA * (1 - p.a), p.g + rim.g * rimA * (1 - p.a),
                     p.b + rim.b * rimA * (1 - p.a), p.a + rimA * (1 - p.a)};
                auto byte = [](float v) {
                    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
                };
                std::uint8_t* q = &out[(static_cast<std::size_t>(y) * n + x) * 4];
                // PNG stores colour that is not multiplied by alpha, so the weighting is undone
                // here. Empty pixels get 0 instead of a division by zero.
                const float inv = o.a > 1e-6f ? 1.0f / o.a : 0.0f;
                q[0] = byte(o.r * inv);
                q[1] = byte(o.g * inv);
                q[2] = byte(o.b * inv);
                q[3] = byte(o.a);
            }
        return out;
    }

  private:
    struct Px {
        float r = 0, g = 0, b = 0, a = 0;
    };
    std::vector<Px> px_;
};

const Rgb kRim = hex(0xE8DDC0);

// ---- materials ----

const Rgb kBrass = hex(0xC79A3E), kSilver = hex(0xB8BEC8), kCopper = hex(0xB8683A),
          kIron = hex(0x5E6068), kGold = hex(0xE8B830), kPatina = hex(0x6F9A78),
          kBlued = hex(0x5A78B8), kBone = hex(0xE6DDC6), kWood = hex(0x8A5A30),
          kDarkWood = hex(0x5C3A1E), kLeather = hex(0x7A4E2A), kSteel = hex(0xA8B0BC);

// A small shine: a soft white ellipse.
void shine(Canvas& cv, V2 c, float rx, float ry, float deg, float opacity) {
    // The brightness hardly varies, so how strong the shine looks is set by `opacity`.
    cv.fill(
        ellipse(c, rx, ry, deg),
        [=](const Hit& h) {
            return Rgb{1, 1, 1} * (0.9f + 0.1f * clamp01(-h.d));
        },
        opacity);
}
void sparkle(Canvas& cv, V2 c, float r) {
    // Turned by 0 degrees, the four points lie along the picture's axes; the small inner radius
    // makes them thin.
    cv.fill(star(c, r, r * 0.22f, 4, 0), flat({1, 1, 0.95f}), 0.95f);
}

// ---- keys ----

enum class Bow { Ring, Trefoil, Heart, Square, Diamond, Oval, Flower, Quatrefoil, Skull };
enum class Tag { None, Paper, Wood, Ribbon };

// The catalogue fills this by position, so a new field belongs at the end, with a default.
struct KeyStyle {
    Rgb metal;
    Bow bow;
    int bit;    // tooth pattern 0..4
    Rgb gem{};  // set into the bow when not black
    Tag tag = Tag::None;
    int number = -1;  // written on the tag
    // drawKey puts the tip at 40 * shaft - 4, so 1 gives 36 and 1.1 gives 40 in the key's own
    // frame.
    float shaft = 1;  // length factor
};

// Seven-segment digits, drawn as ink strokes on a tag.
void digit(std::vector<Sdf>& strokes, int d, V2 at, float w, float h) {
    // Bit k of the entry for `d` switches on stroke k of the table below. `d` must be from 0 to 9
    // and `at` is the digit's upper left corner. Strokes are added to the list, so two digits can
    // be filled as one shape.
    static const int seg[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const V2 a = at, b = at + V2{w, 0}, c = at + V2{w, h / 2}, dd = at + V2{w, h},
             e = at + V2{0, h}, f = at + V2{0, h / 2};
    const V2 s[7][2] = {{a, b}, {b, c}, {c, dd}, {dd, e}, {e, f}, {f, a}, {f, c}};
    for (int k = 0; k < 7; ++k)
        if (seg[d] >> k & 1) strokes.push_back(capsule(s[k][0], s[k][1], 0.9f));
}

// Builds the handle in the key's own frame, where the shaft leaves towards +x. The skull has no
// shape here: drawKey paints it separately and returns before this call, and the dot at the end
// only gives that case a value.
Sdf bowShape(Bow b, V2 c) {
    switch (b) {
        case Bow::Ring:
            return subtract(circle(c, 16), circle(c, 8));
        case Bow::Trefoil: {
            std::vector<Sdf> lobes;
            for (int k = 0; k < 3; ++k) {
                // The first lobe points away from the shaft and the other two lie on either side
                // of it, 120 degrees apart.
                const V2 o = c + rot({-9, 0}, 120.0f * k);
                lobes.push_back(circle(o, 9));
            }
            Sdf t = smoothUnite(unite(lobes), circle(c, 8), 3);
            for (int k = 0; k < 3; ++k)
                t = subtract(t, circle(c + rot({-10, 0}, 120.0f * k), 3.5f));
            return t;
        }
        case Bow::Heart:
            // Turning by -90 swings the heart's tip from the bottom to +x, where it meets the
            // shaft.
            return subtract(placed(heart({0, 0}, 30), c, -90), placed(heart({0, 1}, 13), c, -90));
        case Bow::Square:
            return subtract(box(c, {14, 14}, 0, 4), circle(c, 6));
        case Bow::Diamond:
            return subtract(box(c, {13, 13}, 45, 2), box(c, {5, 5}, 45));
        case Bow::Oval:
            return unite(subtract(ellipse(c, 12, 17), ellipse(c, 6.5f, 11)), box(c, {7, 1.8f}));
        case Bow::Flower: {
            return subtract(
                [=](V2 p) {
                    const V2 q = p - c;
                    const float a = std::atan2(q.y, q.x);
                    // The radius swings between 11 and 18 six times round the circle. On the
                    // slopes the raw value overstates the distance, and the factor 0.8 tempers
                    // that without moving the edge.
                    return (len(q) - (14.5f + 3.5f * std::cos(6 * a))) * 0.8f;
                },
                circle(c, 5.5f));
        }
        case Bow::Quatrefoil: {
            std::vector<Sdf> lobes;
            // The extra 45 degrees put the lobes on the diagonals, which leaves the axes free for
            // the crossed slots cut below.
            for (int k = 0; k < 4; ++k)
                lobes.push_back(circle(c + rot({9, 0}, 90.0f * k + 45), 8.5f));
            Sdf q = smoothUnite(unite(lobes), circle(c, 10), 3);
            q = subtract(q, box(c, {8, 1.6f}));
            return subtract(q, box(c, {1.6f, 8}));
        }
        case Bow::Skull:
            break;
    }
    return circle(c, 1);
}

// Paints from back to front: tag, shaft with bit and neck, then the handle with its gem. Most
// parts are described in a frame along the key, with the handle at -x and the tip at +x.
void drawKey(Canvas& cv, Random& r, const KeyStyle& k) {
    const V2 centre{64, 64};
    const float ang = 45, scale = 1.2f;  // drawn in a frame along the key, then enlarged
    auto place = [&](const Sdf& s) { return placed(s, centre, ang, scale); };
    // Moves one point from the key's frame to the picture, while place() does so for whole shapes.
    // The handle centre {-30, 0} becomes {-36, 0}, turns by 45 degrees and lands near {38.5,
    // 38.5}; the tip therefore points to the lower right.
    auto world = [&](V2 local) { return centre + rot(local * scale, ang); };
    const float tip = 40 * k.shaft - 4, bowX = -30;
    const bool skull = k.bow == Bow::Skull;
    const Paint paint = metal(k.metal);

    // A tag hangs from the bow on a string, behind the key.
    if (k.tag != Tag::None) {
        const V2 bowAt = world({bowX, 0});
        // Measured in the picture and not in the key's frame, so the tag hangs straight down
        // whatever the key's angle.
        const V2 tagAt{bowAt.x - 8, bowAt.y + 46};
        cv.fill(capsule(bowAt + V2{-4, 10}, tagAt + V2{0, -12}, 1.0f), flat(hex(0xC8B890)));
        if (k.tag == Tag::Ribbon) {
            cv.fill(polygon({tagAt + V2{-4, -14}, tagAt + V2{4, -14}, tagAt + V2{9, 14},
                             tagAt + V2{2, 8}, tagAt + V2{-3, 15}}),
                    solid(hex(0xB02028), 3));
        } else {
            const Rgb c = k.tag == Tag::Paper ? hex(0xD8CBA0) : hex(0x9A6A3A);
            const Sdf t =
                subtract(box(tagAt, {11, 15}, 8, 3), circle(tagAt + rot({0, -10}, 8), 2.2f));
            cv.fill(t,
                    k.tag == Tag::Paper ? solid(c, 3) : grained(c, 98, 0.35f, 0.25f, r.next(), 3));
            // Works for 0 to 99, since each digit indexes a table of ten. Two digits together span
            // -7.5 to 6.5 and a single one -2.5 to 2.5, which keeps both near the tag's middle.
            if (k.number >= 0) {
                std::vector<Sdf> ink;
                const int tens = k.number / 10, ones = k.number % 10;
                if (k.number >= 10) {
                    digit(ink, tens, {-7.5f, -4}, 5, 11);
                    digit(ink, ones, {1.5f, -4}, 5, 11);
                } else {
                    digit(ink, ones, {-2.5f, -4}, 5, 11);
                }
                cv.fill(placed(unite(ink), tagAt, 8), flat(hex(0x2A1A10)));
            }
        }
    }

    // Shaft, neck and bit in the key's own frame: along +x from the bow to the tip.
    const Sdf shaft = capsule({bowX + 12, 0}, {tip, 0}, 4.2f);
    std::vector<Sdf> teeth;
    // Teeth start about 2 from the axis, inside the shaft's radius of 4.2, so the union has no
    // gap. Patterns 0 to 3 stand on one side, and any other value puts a tooth on both sides.
    switch (k.bit) {
        case 0:
            teeth = {subtract(box({tip - 7, 8}, {6, 6}), box({tip - 7, 11}, {2, 3}))};
            break;
        case 1:
            teeth = {box({tip - 11, 8}, {2.5f, 6}), box({tip - 3, 9}, {2.5f, 7})};
            break;
        case 2:
            teeth = {box({tip - 13, 7}, {2.2f, 5}), box({tip - 7, 9}, {2.2f, 7}),
                     box({tip - 1.5f, 6.5f}, {2.2f, 4.5f})};
            break;
        case 3:
            teeth = {subtract(box({tip - 12, 7}, {11, 5}), unite(box({tip - 17, 11}, {2, 2.5f}),
                                                                 box({tip - 8, 11}, {2, 2.5f})))};
            break;
        default:
            teeth = {box({tip - 8, 8}, {5, 6}), box({tip - 8, -8}, {5, 6})};
            break;
    }
    const Sdf bit = unite(teeth);
    const Sdf neck =
        unite(box({bowX + 16, 0}, {2.5f, 7}, 0, 1), box({bowX + 22, 0}, {1.5f, 5.5f}, 0, 0.5f));
    // Filled as one union, so the bevel follows the common outline and no seams show where the
    // parts meet.
    cv.fill(place(unite({shaft, bit, neck})), skull ? metal(kIron) : paint);
    // A half-transparent light line along the shaft, slightly off its axis, that reads as a
    // reflection.
    cv.fill(place(capsule({bowX + 24, -1.6f}, {tip - 2, -1.6f}, 0.8f)), flat(k.metal * 1.5f), 0.5f);

    if (skull) {
        // The skull stands upright at the bow, whichever way the key points.
        const V2 s = world({bowX, 0}) + V2{0, -2};
        const Sdf cranium =
            smoothUnite(circle(s + V2{0, -3}, 17), box(s + V2{0, 11}, {9, 7}, 0, 3), 4);
        const Sdf holes =
            unite({ellipse(s + V2{-6.5f, 0}, 4.8f, 5.5f), ellipse(s + V2{6.5f, 0}, 4.8f, 5.5f),
                   polygon({s + V2{0, 5}, s + V2{-2.8f, 10}, s + V2{2.8f, 10}})});
        // The holes are cut so that the bone gets a bevel round them, and then filled dark, or
        // whatever lies behind would show through.
        cv.fill(subtract(cranium, holes), solid(kBone, 4, 0.6f));
        cv.fill(holes, flat(hex(0x1A1010)));
        for (int t = -2; t <= 2; ++t)
            cv.fill(capsule(s + V2{t * 3.2f, 14}, s + V2{t * 3.2f, 17.5f}, 0.6f),
                    flat(hex(0x4A3A30)));
        cv.fill(circle(s + V2{-6.5f, 0.5f}, 1.6f), flat(hex(0xE04020)));  // a glint in the sockets
        cv.fill(circle(s + V2{6.5f, 0.5f}, 1.6f), flat(hex(0xE04020)));
        shine(cv, s + V2{-7, -12}, 5, 2.5f, -30, 0.35f);
        return;
    }
    const V2 bowC{bowX, 0};
    cv.fill(place(bowShape(k.bow, bowC)), paint);
    // Black means no gem, which is the default of the style.
    if (k.gem.r + k.gem.g + k.gem.b > 0) {
        const V2 g = world(bowC);
        cv.fill(circle(g, 7.5f), [=](const Hit& h) {
            // 1 at a point two pixels up and left of the middle, 0 from eight pixels away, so the
            // stone looks lit from the same side as the metal.
            const float l = clamp01(1 - len(h.p - (g + V2{-2, -2})) / 8);
            return mix(k.gem * 0.55f, k.gem * 1.4f, l);
        });
        cv.fill(circle(g + V2{-2, -2.5f}, 1.8f), flat({1, 1, 1}), 0.85f);
    }
    shine(cv, world({bowX - 6, -8}), 4, 1.6f, ang, 0.3f);
}

// ---- hearts ----

void drawHeart(Canvas& cv, Random& r, Rgb flesh, Rgb glow) {
    const V2 c{64, 66};
    // Vessels behind the heart.
    const Rgb vessel = flesh * 0.7f;
    // The vessels come first, so the heart covers their lower ends.
    cv.fill(capsule({54, 36}, {48 + r.range(-2, 2), 17}, 6), solid(vessel, 3));
    cv.fill(capsule({72, 34}, {82 + r.range(-2, 2), 19}, 5), solid(vessel, 3));
    cv.fill(capsule({62, 30}, {64, 15}, 4.5f), solid(vessel * 0.9f, 3));
    const Sdf h = heart(c, 76);
    cv.fill(h, [=](const Hit& hit) {
        // Measures closeness to a point just below the middle, out to 34 pixels. It is squared to
        // keep the glow tight, and at its strongest the mix is 55% glow and 45% flesh. The solid
        // paint is made anew for each pixel because its base colour changes.
        const float core = clamp01(1 - len(hit.p - (c + V2{2, 6})) / 34);
        const Rgb base = mix(flesh, glow, 0.55f * core * core);
        return solid(base, 8, 0.6f)(hit);
    });
    // Dark veins wander down over it.
    std::vector<Sdf> veins;
    for (int k = 0; k < 5; ++k) {
        // Braces fix the order of the two draws from left to right. As function arguments their
        // order would be open, and the picture could differ between compilers.
        V2 p{r.range(40, 88), r.range(34, 44)};
        for (int s = 0; s < 6; ++s) {
            // Each step goes down 6 to 11 pixels and sideways at most 7, while the stroke thins
            // from 1.1 to 0.5. Starting where the last step ended keeps the vein unbroken.
            const V2 q = p + V2{r.range(-7, 7), r.range(6, 11)};
            veins.push_back(capsule(p, q, 1.1f - 0.12f * s));
            p = q;
        }
    }
    // Adding 3 to the heart's distance shrinks it by that much, so veins that wander out are cut
    // off three pixels before the edge.
    cv.fill(intersect(unite(veins), [=](V2 p) { return h(p) + 3; }), flat(flesh * 0.3f), 0.85f);
    shine(cv, {44, 42}, 9, 4.5f, -40, 0.35f);
}

// ---- crystals ----

// A six-sided crystal, `w` half-wide, `h` tall, standing at `base` and leaning by `deg`.
void crystal(Canvas& cv, V2 base, float w, float h, float deg, Rgb c) {
    const float tipH = w * 1.3f;
    // Corners in order round the outline, with negative y upwards from the base. The last one lies
    // a little below the base line, so the front edge appears nearer than the sides.
    const std::vector<V2> local{{-w, 0},        {-w, -h + tipH}, {0, -h},
                                {w, -h + tipH}, {w, 0},          {0, w * 0.35f}};
    std::vector<V2> pts;
    for (auto p : local) pts.push_back(base + rot(p, deg));
    const float third = w * 0.35f;
    cv.fill(polygon(pts), [=](const Hit& hit) {
        // Undoes the lean, so the facets are chosen along the crystal's own axes.
        const V2 q = rot(hit.p - base, -deg);
        // Facets: a dark left face, a bright front, a middle right face; the tip splits too.
        float k = q.x < -third ? 0.6f : (q.x > third ? 0.85f : 1.25f);
        if (q.y < -h + tipH) {
            // Runs from 0 at the tip to 1 at the shoulders, so the bright middle facet narrows to
            // a point together with the outline.
            const float u = (q.y + h) / tipH;  // 0 at the tip
            if (std::abs(q.x) < third * u * 1.0f)
                k = 1.45f;
            else
                k = q.x < 0 ? 0.8f : 1.0f;
        }
        const float edge = 1 - clamp01(-hit.d / 2.0f);
        // Brightens from 0.85 at the tip to 1.15 at the base, as if the light came from within.
        const float glowK = 0.85f + 0.3f * clamp01(1 + q.y / h);
        return c * (k * glowK * (1 + 0.5f * edge * dot(hit.n, kLight)));
    });
}

void drawCrystals(Canvas& cv, Random& r, Rgb c) {
    // A stone base holds the cluster.
    cv.fill(ellipse({64, 104}, 34, 9), speckled(hex(0x5A5550), 0.12f, 0.35f, r.next(), 3));
    // The two side crystals are smaller, darker and filled first, so the large one stands in front
    // of them.
    crystal(cv, {46, 104}, 9, 46, -28, c * 0.9f);
    crystal(cv, {84, 104}, 8, 40, 30, c * 0.85f);
    crystal(cv, {64, 106}, 14, 86, -4, c);
    sparkle(cv, {58, 26}, 8);
    sparkle(cv, {88, 66}, 4.5f);
}

// ---- other items ----

void drawBox(Canvas& cv, Random& r, Rgb wood, bool peat) {
    const float z = static_cast<float>(r.next() % 50);
    // Makes the paint for one face. `along` takes the seams by y, which gives horizontal boards,
    // otherwise by x. Peat swaps seams and grain for coarse noise.
    auto boards = [=](Rgb base, bool along) -> Paint {
        const Paint s = solid(base, 2.5f);
        return [=](const Hit& h) {
            Rgb c = s(h);
            if (peat) {
                const float n = stb_perlin_fbm_noise3(h.p.x * 0.15f, h.p.y * 0.35f, z, 2, 0.5f, 3);
                return c * (0.8f + 0.45f * n);
            }
            const float u = along ? h.p.y : h.p.x;
            const float seam = std::abs(std::fmod(u, 12.0f) - 6.0f);
            const float grain = stb_perlin_noise3(h.p.x * 0.05f, h.p.y * 0.5f, z, 0, 0, 0);
            return c * ((seam > 5.2f ? 0.55f : 1.0f) * (0.9f + 0.2f * grain));
        };
    };
    // The three faces share their corner points, so they meet without gaps; a change to one corner
    // must be made in each face that uses it. Top, front and side then get 1.25, 1 and 0.7 of the
    // colour to show the form.
    const std::vector<V2> front{{22, 58}, {88, 58}, {88, 106}, {22, 106}};
    const std::vector<V2> top{{22, 58}, {44, 36}, {108, 36}, {88, 58}};
    const std::vector<V2> side{{88, 58}, {108, 36}, {108, 86}, {88, 106}};
    cv.fill(polygon(top), boards(wood * 1.25f, true));
    cv.fill(polygon(side), boards(wood * 0.7f, false));
    cv.fill(polygon(front), boards(wood, true));
    if (peat) {  // rootlets sticking out of the block
        for (int k = 0; k < 6; ++k) {
            const V2 a{r.range(26, 84), r.range(62, 102)};
            cv.fill(capsule(a, a + V2{r.range(-6, 6), r.range(-5, 5)}, 0.7f), flat(hex(0x8A7040)));
        }
        // Peat ends here, so the ironwork below belongs to the wooden box alone.
        return;
    }
    // Iron corners and a latch.
    const Paint iron = metal(kIron, 2);
    for (V2 c : {V2{25, 61}, V2{85, 61}, V2{25, 103}, V2{85, 103}})
        cv.fill(box(c, {4, 4}, 0, 1), iron);
    cv.fill(box({55, 62}, {6, 7}, 0, 1.5f), iron);
    cv.fill(circle({55, 63}, 1.8f), flat(hex(0x101010)));
    // A dark line along the upper front edge suggests where the lid closes.
    cv.fill(capsule({22, 58}, {88, 58}, 1.0f), flat(wood * 0.35f));
}

// Any count other than 1 gives the picture with two blocks.
void drawPeat(Canvas& cv, Random& r, int blocks) {
    if (blocks == 1) {
        drawBox(cv, r, hex(0x4A3020), true);
        return;
    }
    // Two blocks: a smaller one lying on a larger one.
    drawBox(cv, r, hex(0x3E2818), true);
    const Rgb peat = hex(0x553624);
    const std::vector<V2> front{{38, 34}, {84, 34}, {84, 58}, {38, 58}};
    const std::vector<V2> top{{38, 34}, {52, 20}, {98, 20}, {84, 34}};
    const std::vector<V2> side{{84, 34}, {98, 20}, {98, 44}, {84, 58}};
    // One draw serves all three faces; the offsets of 1 and 2 give each a different slice of
    // noise.
    const std::uint32_t s = r.next();
    cv.fill(polygon(top), speckled(peat * 1.3f, 0.2f, 0.4f, s, 2.5f));
    cv.fill(polygon(side), speckled(peat * 0.7f, 0.2f, 0.4f, s + 1, 2.5f));
    cv.fill(polygon(front), speckled(peat, 0.2f, 0.4f, s + 2, 2.5f));
}

void drawPickaxe(Canvas& cv, Random& r, bool enchanted) {
    const V2 c{66, 62};
    const float ang = 32;
    // The handle lies along y in this frame, with the head at y = -34, and the whole tool is
    // turned by 32 degrees.
    auto place = [&](const Sdf& s) { return placed(s, c, ang); };
    cv.fill(place(capsule({0, 48}, {0, -30}, 5)), grained(kWood, 90, 0.6f, 0.3f, r.next()));
    cv.fill(place(box({0, 40}, {5.6f, 3})), metal(kIron, 1.5f));  // a band round the grip
    std::vector<V2> head;
    const int steps = 24;
    // Runs along the upper edge from left to right, and the second loop returns along the lower
    // edge, which closes the outline without crossing. The centre line drops from -34 in the
    // middle to -23 at the ends, and the half thickness falls from 8.2 to 0.7. That last 0.7 also
    // keeps the two end corners apart, as polygon needs.
    for (int k = 0; k <= steps; ++k) {
        const float x = -46 + 92.0f * k / steps, u = x / 46;
        head.push_back({x, -34 + 11 * u * u - (7.5f * (1 - std::pow(std::abs(u), 1.5f)) + 0.7f)});
    }
    for (int k = steps; k >= 0; --k) {
        const float x = -46 + 92.0f * k / steps, u = x / 46;
        head.push_back({x, -34 + 11 * u * u + (7.5f * (1 - std::pow(std::abs(u), 1.5f)) + 0.7f)});
    }
    const Rgb steel = enchanted ? hex(0x3A4050) : kSteel;
    cv.fill(place(polygon(head)), metal(steel, 3));
    cv.fill(place(box({0, -34}, {7, 9.5f}, 0, 2)), metal(enchanted ? kGold : kIron, 2));
    if (enchanted) {  // runes glow along the blade
        std::vector<Sdf> runes;
        for (float x : {-30.0f, -18.0f, 18.0f, 30.0f}) {
            // The same curve as the head's centre line, so the runes stay in the middle of the
            // blade. A change to the head's bend has to be repeated here.
            const float u = x / 46, y = -34 + 11 * u * u;
            runes.push_back(capsule({x - 2, y - 2}, {x + 2, y + 2}, 0.9f));
            runes.push_back(capsule({x + 2, y - 2}, {x - 2, y + 2}, 0.9f));
        }
        cv.fill(place(unite(runes)), flat(hex(0x70D8FF)));
        sparkle(cv, c + rot({-44, -24}, ang), 6);
    } else {
        shine(cv, c + rot({-20, -36}, ang), 8, 1.5f, ang + 8, 0.4f);
    }
}

// Ring segment of the three-part dial, with a jigsaw tab at one end and a slot at the other.
void drawDialPart(Canvas& cv, Random& r, bool inner) {
    if (!inner) {
        // A quarter of the dial's outer ring, seen large.
        const V2 c{30, 100};
        // The normals point left and down, away from the kept side, so what remains is the quarter
        // to the upper right of `c`.
        const Sdf quarter = intersect(halfPlane(c, {-1, 0}), halfPlane(c, {0, 1}));
        Sdf part = intersect(subtract(circle(c, 72), circle(c, 36)), quarter);
        // Radius 54 is midway between the ring's edges at 36 and 72, and the tab, the slot and the
        // engraved arc all use it.
        part = unite(part, circle(c + V2{54, 4}, 8));       // tab
        part = subtract(part, circle(c + V2{-1, -54}, 7));  // slot
        cv.fill(part, metal(hex(0xA87838), 4));
        const Rgb ink = hex(0x4A3010);
        // Adding 5 to the quarter's distance stops the engraved arc five pixels before either cut.
        cv.fill(intersect(outline(circle(c, 54), 1.0f), [=](V2 p) { return quarter(p) + 5; }),
                flat(ink));
        // Five marks from 15 to 75 degrees; the negative angle turns upwards into the kept
        // quarter.
        for (int k = 1; k < 6; ++k) {
            const V2 dir = rot({1, 0}, -15.0f * k);
            cv.fill(capsule(c + dir * 40, c + dir * 47, 1.0f), flat(ink));
            cv.fill(circle(c + dir * 62, 2.0f), flat(ink));
        }
        const V2 a = rot({1, 0}, -45);
        cv.fill(polygon({c + a * 70, c + a * 58 + rot(a, 90) * 5, c + a * 58 + rot(a, -90) * 5}),
                flat(ink));
        shine(cv, c + rot({66, 0}, -62), 8, 1.8f, 28, 0.35f);
    } else {
        const V2 d{64, 64};
        Sdf disc = subtract(circle(d, 36), circle(d, 7));
        disc = subtract(disc, intersect(circle(d, 40),
                                        intersect(halfPlane(d, {0, -1}), halfPlane(d, {-1, 0}))));
        disc = unite(disc, circle(d + V2{-22, -22}, 7));  // tab on the cut
        cv.fill(disc, metal(kSilver, 4));
        cv.fill(polygon({d + V2{28, 14}, d + V2{10, 6}, d + V2{10, 22}}), flat(hex(0x30343C)));
        for (int k = 0; k < 6; ++k)
            cv.fill(circle(d + rot({26, 0}, 90.0f + 30.0f * k + 15), 2.2f), flat(hex(0x30343C)));
        cv.fill(outline(circle(d, 16), 1.0f), flat(hex(0x30343C)));
        shine(cv, d + V2{-14, 18}, 6, 2, 20, 0.3f);
    }
    (void)r;
}

void drawGear(Canvas& cv, V2 c, float radius, int teeth, Rgb col, int windows) {
    const float h = radius * 0.16f;
    const Sdf g = [=](V2 p) {
        const V2 q = p - c;
        const float a = std::atan2(q.y, q.x);
        // The cosine makes one wave per tooth. The narrow limits flatten its tops and bottoms, so
        // the teeth have steep sides instead of a ripple. The outline runs between radius - h and
        // radius + h: for 42 that is about 35.3 to 48.7.
        const float t = smoothstep(-0.25f, 0.25f, std::cos(teeth * a));
        return (len(q) - (radius - h + 2 * h * t)) * 0.85f;
    };
    Sdf body = subtract(g, circle(c, radius * 0.17f));
    // The windows reach from 0.33 to 0.71 of the radius, just clear of the grooves at 0.3 and
    // 0.74. With no windows the loop does not run, so the division by their count is never
    // reached.
    for (int k = 0; k < windows; ++k)
        body = subtract(body,
                        circle(c + rot({radius * 0.52f, 0}, 360.0f * k / windows), radius * 0.19f));
    cv.fill(body, metal(col, 3.5f));
    cv.fill(outline(circle(c, radius * 0.3f), 0.8f), flat(col * 0.45f));
    cv.fill(outline(circle(c, radius * 0.74f), 0.8f), flat(col * 0.5f));
}

void drawCoins(Canvas& cv, Random& r) {
    const Paint side = solid(hex(0xA07818), 2);
    for (int k = 0; k < 4; ++k) {
        // Each coin lies 8 pixels above the last, from y = 98 to 74, and is filled over it. The
        // small random shift keeps the stack from looking machine-made.
        const V2 c{46 + r.range(-2, 2), 98.0f - 8.0f * k};
        // The lowered ellipse and the box together form the coin's wall, and the top face is then
        // laid over them.
        cv.fill(unite(ellipse(c + V2{0, 4}, 25, 8), box(c + V2{0, 2}, {25, 2})), side);
        cv.fill(ellipse(c, 25, 8), metal(kGold, 2));
        cv.fill(outline(ellipse(c, 20, 6), 0.6f), flat(hex(0x9A7010)));
    }
    const V2 c{86, 62};
    cv.fill(circle(c, 25), metal(hex(0xC89A20), 3));
    cv.fill(circle(c, 21), metal(kGold, 2));
    cv.fill(star(c, 12, 5, 5), solid(hex(0xF8D868), 2, 0.8f));
    shine(cv, c + V2{-10, -12}, 6, 2.5f, -40, 0.4f);
}

void drawMagnet(Canvas& cv) {
    const V2 c{64, 52};
    // The arch runs from radius 12.5 to 36.5 and the legs cover the same range to each side, so
    // they join without a step. Both follow from these two values.
    const float arm = 24.5f,
                half = 12.0f;  // arm centres and half width: thick enough to read small
    const Sdf arch =
        intersect(subtract(circle(c, arm + half), circle(c, arm - half)), halfPlane(c, {0, 1}));
    const Sdf legs =
        unite(box({c.x - arm, c.y + 18}, {half, 18}), box({c.x + arm, c.y + 18}, {half, 18}));
    cv.fill(unite(arch, legs), solid(hex(0xC82828), 4));
    cv.fill(unite(box({c.x - arm, c.y + 31}, {half, 6}), box({c.x + arm, c.y + 31}, {half, 6})),
            metal(kSilver, 2));
    // The sign mirrors the sparks, so both poles get the same pair pointing outwards.
    for (float s : {-1.0f, 1.0f}) {
        const V2 tip{c.x + s * arm, c.y + 42};
        cv.fill(capsule(tip + V2{s * -4, 4}, tip + V2{s * -7, 12}, 1.2f), flat(hex(0xFFE060)));
        cv.fill(capsule(tip + V2{s * 5, 4}, tip + V2{s * 9, 10}, 1.2f), flat(hex(0xFFE060)));
    }
    shine(cv, c + V2{-22, -18}, 8, 3, -45, 0.35f);
}

void drawBattery(Canvas& cv) {
    const V2 c{64, 66};
    const float ang = 22;
    auto place = [&](const Sdf& s) { return placed(s, c, ang); };
    cv.fill(place(box({0, -40}, {7, 5}, 0, 2)), metal(kSilver, 2));
    cv.fill(place(box({0, 2}, {21, 40}, 0, 6)), [=](const Hit& h) {
        // Undoes the tilt, so the copper band and the shading follow the battery. Across its width
        // of 42 the squared cosine peaks at 0.4 of the way, which is q.x = -4.2, with a factor of
        // 1.3, and drops to 0.55 near the right side.
        const V2 q = rot(h.p - c, -ang);
        const Rgb base = q.y < -16 ? hex(0xC87830) : hex(0x202838);
        // A cylinder: brightest a little left of the middle.
        const float k =
            0.55f + 0.75f * std::pow(std::cos(clamp01((q.x + 21) / 42) * kPi - kPi * 0.4f), 2.0f);
        return base * k;
    });
    cv.fill(place(unite(box({0, -27}, {6.5f, 1.8f}), box({0, -27}, {1.8f, 6.5f}))),
            flat(hex(0xFFF0D0)));
    cv.fill(place(polygon({{3, -6}, {-8, 12}, {-1, 12}, {-4, 28}, {8, 6}, {1, 6}})),
            solid(hex(0xF8D040), 2));
    cv.fill(place(box({0, 40}, {20, 1.5f})), flat(hex(0x101418)));
}

void drawBag(Canvas& cv, Random& r) {
    // The wide blend of 10 rounds the step between belly and neck, so the sack looks like one
    // piece of leather.
    const Sdf sack = smoothUnite(circle({64, 82}, 32), ellipse({64, 52}, 15, 14), 10);
    cv.fill(sack, speckled(kLeather, 0.09f, 0.25f, r.next(), 7));
    // The neck is gathered and tied; a frill stands above the cord.
    cv.fill(
        polygon({{50, 36}, {56, 18}, {62, 30}, {66, 16}, {72, 30}, {79, 20}, {78, 38}, {64, 42}}),
        speckled(kLeather * 1.1f, 0.1f, 0.25f, r.next(), 3));
    cv.fill(box({64, 40}, {15, 3.2f}, -4, 1.5f), solid(hex(0xC8A060), 2));
    cv.fill(capsule({74, 41}, {82, 56}, 1.6f), solid(hex(0xC8A060), 1.5f));
    cv.fill(capsule({73, 42}, {77, 58}, 1.6f), solid(hex(0xC8A060), 1.5f));
    // The knight's arms: a shield with a cross.
    const Sdf shield = polygon({{50, 66}, {78, 66}, {78, 82}, {64, 98}, {50, 82}});
    cv.fill(shield, solid(hex(0xD8D0C0), 3));
    // The cross is cut to the shield's outline, because its upright is longer than the tapering
    // point allows.
    cv.fill(intersect(unite(box({64, 80}, {3, 16}), box({64, 76}, {14, 3})), shield),
            flat(hex(0xB01820)));
    shine(cv, {46, 70}, 7, 3, -50, 0.2f);
}

void drawWrench(Canvas& cv) {
    const V2 a{40, 92}, b{84, 40};
    cv.fill(capsule(a, b, 6), metal(kSteel, 3));
    const V2 dir{(b.x - a.x) / len(b - a), (b.y - a.y) / len(b - a)};
    // The box that opens the jaw takes degrees, so the handle's direction is turned into an angle
    // to line the two up.
    const float deg = std::atan2(dir.y, dir.x) * 180.0f / kPi;
    const V2 jaw = b + dir * 8;
    // The cut starts at the jaw's centre and runs 18 pixels outwards, past the radius of 15, so
    // the mouth is open at the end.
    cv.fill(subtract(circle(jaw, 15), box(jaw + dir * 9, {9, 5.5f}, deg)), metal(kSteel, 3));
    const V2 ring = a - dir * 6;
    std::vector<V2> hexagon;
    for (int k = 0; k < 6; ++k) hexagon.push_back(ring + rot({6.5f, 0}, 60.0f * k + 30));
    cv.fill(subtract(circle(ring, 12.5f), polygon(hexagon)), metal(kSteel, 3));
    cv.fill(capsule(a + dir * 10 + V2{-2, -2}, b - dir * 6 + V2{-2, -2}, 1.0f), flat({1, 1, 1}),
            0.35f);
}

void drawRuneStone(Canvas& cv, Random& r) {
    // Nine corners stand 40 degrees apart and each may shift by 8, so neighbours stay at least 24
    // degrees apart and the outline cannot cross itself.
    std::vector<V2> pts;
    for (int k = 0; k < 9; ++k)
        pts.push_back(V2{64, 66} + rot({r.range(34, 42), 0}, 40.0f * k + r.range(-8, 8)));
    cv.fill(polygon(pts), speckled(hex(0x6A6A70), 0.1f, 0.4f, r.next(), 6));
    const std::vector<Sdf> rune{
        capsule({64, 44}, {64, 88}, 2.2f), capsule({64, 56}, {78, 46}, 2.2f),
        capsule({64, 66}, {50, 56}, 2.2f), capsule({64, 76}, {78, 86}, 2.2f)};
    // Green on the edge of a stroke and almost white from two pixels inside; strokes have a radius
    // of 2.2, so only their middle gets there.
    cv.fill(unite(rune),
            [](const Hit& h) { return mix(hex(0x48E890), hex(0xE0FFEC), clamp01(-h.d / 2)); });
}

// ---- the four magics ----

void drawIceOrb(Canvas& cv, Random& r) {
    const V2 c{64, 64};
    for (int k = 0; k < 8; ++k) {
        const float a = 45.0f * k + r.range(-8, 8);
        // The spikes start at radius 30, inside the ball of radius 32 that is filled next, so
        // their bases are hidden.
        cv.fill(polygon({c + rot({30, -5}, a), c + rot({48, 0}, a), c + rot({30, 5}, a)}),
                solid(hex(0xC8F0FF), 2));
    }
    cv.fill(circle(c, 32), [=](const Hit& h) {
        // Squaring keeps the pale light small; it is centred up and to the left of the middle.
        const float l = clamp01(1 - len(h.p - (c + V2{-8, -8})) / 40);
        return mix(hex(0x2060C0), hex(0xF0FFFF), l * l);
    });
    sparkle(cv, c + V2{-12, -12}, 9);
    sparkle(cv, c + V2{16, 10}, 5);
}

void drawMouse(Canvas& cv) {
    const Rgb fur = hex(0x8A8490);
    std::vector<Sdf> tail;
    V2 p{86, 88};
    for (int k = 0; k < 7; ++k) {
        // Each piece starts where the last one ended, and the sine bends the chain while the
        // strokes thin from 2.0 to 1.1. The body is filled afterwards and hides the root of the
        // tail.
        const V2 q = p + V2{3.6f + k * 0.2f, std::sin(k * 0.9f) * 5 - 2.5f};
        tail.push_back(capsule(p, q, 2.0f - 0.15f * k));
        p = q;
    }
    cv.fill(unite(tail), solid(hex(0xD8A0A8), 1.5f));
    cv.fill(smoothUnite(ellipse({66, 80}, 27, 19, -8), circle({40, 66}, 15), 8), solid(fur, 6));
    cv.fill(circle({42, 48}, 10), solid(fur, 3));
    cv.fill(circle({42, 48}, 6), flat(hex(0xE0A0B0)));
    cv.fill(circle({29, 70}, 3), flat(hex(0xE08090)));
    cv.fill(circle({38, 63}, 2.8f), flat(hex(0x101010)));
    cv.fill(circle({37.2f, 62.2f}, 0.9f), flat({1, 1, 1}));
    for (float dy : {-2.0f, 1.5f})
        cv.fill(capsule({30, 70 + dy}, {18, 66 + dy * 2.5f}, 0.5f), flat(hex(0xD0D0D0)));
}

void drawMask(Canvas& cv) {
    const Sdf face = smoothUnite(ellipse({45, 62}, 24, 18, 12), ellipse({83, 62}, 24, 18, -12), 10);
    const Sdf eyes = unite(ellipse({46, 60}, 10, 6, 12), ellipse({82, 60}, 10, 6, -12));
    // The normal points up, so everything above y = 40 is cut away and the mask gets a straight
    // top. The gold trim is cut with the same line to match.
    const Sdf mask = subtract(intersect(face, halfPlane({64, 40}, {0, -1})), eyes);
    cv.fill(mask, solid(hex(0x5A2A78), 5));
    cv.fill(intersect(outline(face, 1.6f), halfPlane({64, 40}, {0, -1})), metal(kGold, 1.5f));
    cv.fill(outline(eyes, 1.3f), metal(kGold, 1.0f));
    cv.fill(polygon({{64, 66}, {58, 80}, {64, 86}, {70, 80}}), solid(hex(0x5A2A78), 3));
    cv.fill(star({64, 44}, 7, 3, 4, 0), metal(kGold, 1.5f));
    cv.fill(capsule({22, 60}, {16, 84}, 2), solid(hex(0x8A2030), 1));
    cv.fill(capsule({106, 60}, {112, 84}, 2), solid(hex(0x8A2030), 1));
}

void drawMantle(Canvas& cv) {
    std::vector<V2> cloak{{50, 34}, {78, 34}};
    // The list begins at the shoulders from left to right, so the hem has to run from right to
    // left to close the outline without crossing. The sine moves the hem up to 4 pixels around y =
    // 110.
    for (int k = 0; k <= 16; ++k) {
        const float x = 106 - 84.0f * k / 16;
        cloak.push_back({x, 110 + 4 * std::sin(k * 1.3f)});
    }
    cv.fill(polygon(cloak), [](const Hit& h) {
        const float folds = 0.8f + 0.2f * std::sin(h.p.x * 0.35f + h.p.y * 0.05f);
        return solid(hex(0x2A3A78), 5)(h) * folds;
    });
    // The hood covers the top of the cloak, and the dark ellipse over it leaves the face in
    // shadow.
    cv.fill(circle({64, 36}, 20), solid(hex(0x2A3A78), 5));
    cv.fill(ellipse({64, 40}, 12, 14), flat(hex(0x0C0E18)));
    cv.fill(circle({64, 58}, 5), metal(kGold, 2));
    cv.fill(polygon({{44, 52}, {58, 57}, {56, 61}}), flat(hex(0x1A2450)));
    cv.fill(polygon({{84, 52}, {70, 57}, {72, 61}}), flat(hex(0x1A2450)));
}

// ---- the catalogue ----

using Draw = std::function<void(Canvas&, Random&)>;

struct Entry {
    ItemPicture pic;
    Draw draw;
};

// The style is held by value inside the returned function, which lives as long as the catalogue.
Draw key(KeyStyle k) {
    return [=](Canvas& cv, Random& r) { drawKey(cv, r, k); };
}

// Built on the first call and then shared by the generator, the public list and the lookup, so
// they agree on what exists and in which order.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> e = [] {
        const Rgb none{};
        std::vector<Entry> v;
        // The number becomes the file name, so it must be unique within the folder: the lookup
        // stops at the first match, and the generator would write the same file twice.
        auto add0 = [&](int id, const char* name, Draw d) {
            v.push_back({{"space0scene2", "item" + std::to_string(id), name}, std::move(d)});
        };
        add0(1, "key1", key({kBrass, Bow::Ring, 0}));
        add0(2, "key2", key({kSilver, Bow::Trefoil, 1}));
        add0(3, "key3", key({kCopper, Bow::Heart, 2}));
        add0(4, "key4", key({kIron, Bow::Square, 3}));
        add0(5, "key5", key({kGold, Bow::Diamond, 0, hex(0xD02030)}));
        add0(6, "key6", key({kPatina, Bow::Oval, 4}));
        add0(7, "key7", key({kBlued, Bow::Flower, 2}));
        add0(8, "keyCherep", key({kIron, Bow::Skull, 3}));
        const std::array<std::pair<Rgb, Rgb>, 7> hearts{{
            {hex(0x8A1020), hex(0xFF4030)},
            {hex(0x5A1850), hex(0xD050FF)},
            {hex(0x3A1010), hex(0xFF8020)},
            {hex(0x9A1818), hex(0xFFB040)},
            {hex(0x4A1868), hex(0xFF60C0)},
            {hex(0x6A1A1A), hex(0x60FF80)},
            {hex(0xA01028), hex(0x60A0FF)},
        }};
        for (int k = 0; k < 7; ++k) {
            const auto colours = hearts[k];
            // The colours are captured by value, because the drawing runs long after this loop has
            // ended.
            add0(9 + k, ("heart" + std::to_string(k + 1)).c_str(),
                 [=](Canvas& cv, Random& r) { drawHeart(cv, r, colours.first, colours.second); });
        }
        const std::array<std::pair<const char*, Rgb>, 4> crystals{{{"kristalKrasn", hex(0xE02028)},
                                                                   {"kristalSin", hex(0x2858F0)},
                                                                   {"kristelJelt", hex(0xF0C820)},
                                                                   {"kristalZel", hex(0x28C848)}}};
        for (int k = 0; k < 4; ++k) {
            const Rgb c = crystals[k].second;
            add0(16 + k, crystals[k].first, [=](Canvas& cv, Random& r) { drawCrystals(cv, r, c); });
        }
        add0(20, "korobka", [](Canvas& cv, Random& r) { drawBox(cv, r, kWood, false); });
        add0(21, "kirka", [](Canvas& cv, Random& r) { drawPickaxe(cv, r, false); });
        add0(22, "detalGolovolomki", [](Canvas& cv, Random& r) { drawDialPart(cv, r, false); });
        add0(23, "shesterenka1", [](Canvas& cv, Random&) {
            drawGear(cv, {64, 64}, 42, 10, kBrass, 5);
        });
        add0(24, "shesterenka2", [](Canvas& cv, Random&) {
            drawGear(cv, {64, 64}, 46, 15, kIron * 1.3f, 6);
        });
        add0(25, "shesterenka3", [](Canvas& cv, Random&) {
            // The small wheel is filled first, so the larger one lies over it where they meet.
            drawGear(cv, {84, 44}, 24, 8, kCopper * 0.8f, 0);
            drawGear(cv, {54, 74}, 38, 9, kCopper, 4);
        });
        add0(26, "monets", [](Canvas& cv, Random& r) { drawCoins(cv, r); });
        add0(27, "magnit", [](Canvas& cv, Random&) { drawMagnet(cv); });
        add0(28, "batareika", [](Canvas& cv, Random&) { drawBattery(cv); });
        add0(29, "detalGolovolomki2", [](Canvas& cv, Random& r) { drawDialPart(cv, r, true); });
        add0(30, "meshokRicar", [](Canvas& cv, Random& r) { drawBag(cv, r); });
        add0(31, "keyProhodZone1",
             key({kIron * 1.15f, Bow::Quatrefoil, 3, none, Tag::None, -1, 1.1f}));
        add0(32, "keyProhod2Zone1", key({hex(0x484850), Bow::Ring, 4, hex(0x30D060)}));
        add0(33, "keyZone0Door3", key({kBrass, Bow::Oval, 1, none, Tag::Paper, 3, 0.95f}));
        add0(34, "keyDoor16", key({kSilver, Bow::Square, 2, none, Tag::Wood, 16, 0.95f}));
        add0(35, "keyDoor27", key({kCopper, Bow::Ring, 0, none, Tag::Ribbon, -1, 0.95f}));
        add0(36, "kirka2", [](Canvas& cv, Random& r) { drawPickaxe(cv, r, true); });

        // Numbers start again at 1 because this is another folder.
        auto add1 = [&](int id, const char* name, Draw d) {
            v.push_back({{"space1scene3", "item" + std::to_string(id), name}, std::move(d)});
        };
        add1(1, "testItemTorv1", [](Canvas& cv, Random& r) { drawPeat(cv, r, 1); });
        add1(2, "testItemTorv2", [](Canvas& cv, Random& r) { drawPeat(cv, r, 2); });
        add1(3, "seriuygeirugywrei", [](Canvas& cv, Random& r) { drawRuneStone(cv, r); });
        add1(4, "gaechniyKluch", [](Canvas& cv, Random&) { drawWrench(cv); });

        // Here the name serves as the file name too, with no number.
        auto addMagic = [&](const char* name, Draw d) {
            v.push_back({{"magic", name, name}, std::move(d)});
        };
        addMagic("frozeMagic", [](Canvas& cv, Random& r) { drawIceOrb(cv, r); });
        addMagic("mouse", [](Canvas& cv, Random&) { drawMouse(cv); });
        addMagic("maska", [](Canvas& cv, Random&) { drawMask(cv); });
        addMagic("mantiya", [](Canvas& cv, Random&) { drawMantle(cv); });
        return v;
    }();
    return e;
}

// Stops at the first file that cannot be written and passes its message on; pictures written
// before that stay in place.
bool generateItemPictures(const Context& ctx, std::string& error) {
    for (const auto& e : entries()) {
        const auto px = makeItemPicture(e.pic.folder, e.pic.file, ctx.seed);
        const auto file =
            ctx.outDir / "InventoryItems" / "pictures" / e.pic.folder / (e.pic.file + ".png");
        if (!writePng(file, kItemPictureSize, kItemPictureSize, px, error)) return false;
    }
    return true;
}

// Its constructor runs at start-up and enters the generator in kinds(), so no other code has to
// name it.
const Registration registration{"itempictures", &generateItemPictures};

}  // namespace

const std::vector<ItemPicture>& itemPictures() {
    static const std::vector<ItemPicture> v = [] {
        std::vector<ItemPicture> out;
        for (const auto& e : entries()) out.push_back(e.pic);
        return out;
    }();
    return v;
}

// Finds the entry, paints it on a fresh canvas and returns its RGBA bytes. An unknown folder or
// file gives an empty list.
std::vector<std::uint8_t> makeItemPicture(const std::string& folder, const std::string& file,
                                          std::uint32_t seed) {
    for (const auto& e : entries()) {
        if (e.pic.folder != folder || e.pic.file != file) continue;
        // Seeded with the item's own path, so its picture does not depend on the other items or on
        // their order in the catalogue.
        Random r(seed, folder + "/" + file);
        Canvas cv;
        e.draw(cv, r);
        // Drawn from the same stream after painting, so a drawing that takes more or fewer random
        // numbers also changes its wear pattern.
        return cv.finish(kRim, r.next());
    }
    return {};
}

}  // namespace assetgen
