/*
 * Paints square colour textures pixel by pixel and writes each as a PNG when the registered
 * generator runs. makeTexture finds a shading function by name, derives a seed from the caller's
 * seed and that name, and calls the function once per pixel. Shading functions keep nothing
 * between pixels: what a board or block has in common comes from hashing its row and column. The
 * noise wraps and the layouts divide the tile evenly, so opposite edges meet when it is repeated.
 */
#include "Textures.h"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>

#include "Generator.h"

namespace assetgen {

namespace {

// Channels are nominally 0 to 1 but may leave that range while shading; only byte() clamps them.
struct Rgb {
    float r, g, b;
    Rgb operator*(float k) const { return {r * k, g * k, b * k}; }
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
};
Rgb mix(const Rgb& a, const Rgb& b, float t) {
    return a * (1 - t) + b * t;
}
float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Noise that repeats over u, v in 0..1: `px`, `py` cells across (powers of two).
class Noise {
  public:
    // Only the low 16 bits of the seed count: eight choose the noise variant and the next eight
    // the depth at which it is sliced.
    explicit Noise(std::uint32_t seed)
        : seed_(static_cast<int>(seed & 0xFF)), z_(static_cast<float>(seed >> 8 & 0xFF) * 1.37f) {}
    // Scaling and wrapping use the same cell count, so u = 1 lands on the same lattice point as u
    // = 0. A different layer gives another slice of the same noise.
    float at(float u, float v, int px, int py, float layer = 0) const {
        return stb_perlin_noise3_seed(u * px, v * py, z_ + layer, std::min(px, 256),
                                      std::min(py, 256), 0, seed_);
    }
    // Octaves up to the 256-cell limit of the wrapping noise; about -1..1.
    float fbm(float u, float v, int px, int py, int octaves, float layer = 0) const {
        float sum = 0, amp = 1, norm = 0;
        // Stops early when either count passes 256: metal asks for three octaves from 128 rows and
        // gets two. norm adds up only the octaves that ran, so the level holds.
        for (int o = 0; o < octaves && px <= 256 && py <= 256; ++o) {
            sum += amp * at(u, v, px, py, layer + static_cast<float>(o) * 3.7f);
            norm += amp;
            amp *= 0.5f;
            px *= 2;
            py *= 2;
        }
        return norm > 0 ? sum / norm * 1.6f : 0.0f;
    }

  private:
    int seed_;
    float z_;
};

// The same cell gives the same value for each of its pixels, and salt separates different uses of
// one cell. The result is below 1, as 24 bits are divided by 2 to the 24th.
float cellHash(std::uint32_t seed, int a, int b, int salt) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(a) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(b) * 0xC2B2AE3Du ^
                      static_cast<std::uint32_t>(salt) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// Distance around the tile: 2 and 250 on a width of 256 are 8 apart, not 248.
int wrapDist(int a, int b, int n) {
    const int d = std::abs(a - b) % n;
    return std::min(d, n - d);
}

using Shade = Rgb (*)(int x, int y, int n, const Noise& noise, std::uint32_t seed);

// Boards running across, eight to a tile, with staggered end joints.
Rgb wood(int x, int y, int n, const Noise& nz, std::uint32_t seed) {
    const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
    const int boards = 8, h = n / boards;
    const int row = y / h;
    const float within = static_cast<float>(y % h) / h;
    const float tint = cellHash(seed, row, 0, 1);
    Rgb c = mix({0.17f, 0.10f, 0.055f}, {0.33f, 0.20f, 0.105f}, tint);
    // Few cells across and many down stretch the grain along the board. The row picks the layer,
    // so the grain does not run on into the next board.
    const float g = nz.fbm(u, v, 2, 16, 4, static_cast<float>(row) * 2.1f);
    const float rings =
        0.5f + 0.5f * std::sin(2 * 3.14159265f * (within * 3 + g * 1.8f + tint * 5));
    const float streak = nz.fbm(u, v, 8, 128, 2, 11);
    c = c * (0.72f + 0.34f * rings) * (0.9f + 0.16f * streak);
    // Seams between boards and at the board ends.
    const int edgeY = std::min(y % h, h - 1 - y % h);
    if (edgeY == 0)
        c = c * 0.3f;
    else if (edgeY == 1)
        c = c * 0.75f;
    const int joint = static_cast<int>(cellHash(seed, row, 1, 2) * n);
    // Measured around the tile, so a joint at column 0 also shades the last column.
    const int dj = wrapDist(x, joint, n);
    if (dj == 0)
        c = c * 0.3f;
    else if (dj == 1)
        c = c * 0.8f;
    return c;
}

// Blocks in running bond with dark mortar.
Rgb stone(int x, int y, int n, const Noise& nz, std::uint32_t seed) {
    const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
    const int rows = 4, cols = 2;
    const int bh = n / rows, bw = n / cols;
    const int row = y / bh;
    // Odd rows shift by half a block, 64 pixels at size 256. The wrap gives a block cut by the
    // tile edge the same column on both sides, and so the same tint.
    const int sx = (x + (row % 2) * bw / 2) % n;
    const int col = sx / bw;
    const int dx = std::min(sx % bw, bw - 1 - sx % bw), dy = std::min(y % bh, bh - 1 - y % bh);
    // Counted in pixels, so the mortar keeps its width at any texture size; the noise makes its
    // line uneven.
    const float edge = static_cast<float>(std::min(dx, dy)) + nz.at(u, v, 32, 32, 5) * 1.5f;
    const float big = nz.fbm(u, v, 8, 8, 4, 1), speck = nz.fbm(u, v, 64, 64, 2, 2);
    if (edge < 2.0f) {
        const float m = 0.10f + 0.03f * speck;
        return {m, m * 0.95f, m * 0.9f};
    }
    const float tint = cellHash(seed, row, col, 3);
    Rgb c = mix({0.22f, 0.22f, 0.21f}, {0.36f, 0.34f, 0.31f}, tint);
    c = c * (0.8f + 0.25f * big + 0.12f * speck);
    c = c * (0.6f + 0.4f * smooth(2.0f, 9.0f, edge));  // worn, shadowed edges
    // Hairline cracks along the noise's zero line, only in some places.
    const float crack =
        (1.0f - std::abs(nz.fbm(u, v, 4, 4, 3, 7))) * smooth(0.1f, 0.5f, nz.fbm(u, v, 2, 2, 2, 8));
    // Both factors must be close to 1 to pass 0.975, which keeps the cracks thin.
    if (crack > 0.975f) c = c * (1.0f - 0.5f * smooth(0.975f, 0.995f, crack));
    return c;
}

// Brushed dark panels with seams, rivets and rust.
Rgb metal(int x, int y, int n, const Noise& nz, std::uint32_t /*seed*/) {
    const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
    const int panel = n / 2;
    Rgb c{0.20f, 0.22f, 0.24f};
    c = c * (0.82f + 0.3f * (0.5f + 0.5f * nz.fbm(u, v, 4, 128, 3, 4)));
    const int px = x % panel, py = y % panel;
    const int seam = std::min(std::min(px, panel - 1 - px), std::min(py, panel - 1 - py));
    if (seam == 0)
        c = c * 0.35f;
    else if (seam == 1)
        c = c * 1.25f;
    // Rivets near the panel corners, lit from the top left.
    const int inset = std::max(6, panel / 12);
    for (int cx : {inset, panel - 1 - inset})
        for (int cy : {inset, panel - 1 - inset}) {
            const float ddx = static_cast<float>(px - cx), ddy = static_cast<float>(py - cy);
            const float r = std::sqrt(ddx * ddx + ddy * ddy);
            // Offsets towards the top left are negative and brighten: (-2, -2) gives 1.58, (2, 2)
            // gives 0.62.
            if (r < 3.5f) c = c * (1.1f - 0.12f * (ddx + ddy));
        }
    // Applied last, so rust also covers seams and rivets. A value of 0.4 blends in 42.5 % of the
    // rust colour.
    const float rust = nz.fbm(u, v, 4, 4, 4, 9) + 0.3f * nz.fbm(u, v, 32, 32, 2, 10);
    c = mix(c, Rgb{0.30f, 0.15f, 0.07f} * (0.8f + 0.4f * nz.at(u, v, 64, 64, 12)),
            0.85f * smooth(0.25f, 0.55f, rust));
    return c;
}

// Old plaster: stains, fine grain and hairline cracks.
Rgb plaster(int x, int y, int n, const Noise& nz, std::uint32_t /*seed*/) {
    const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
    Rgb c{0.40f, 0.38f, 0.33f};
    const float stain = nz.fbm(u, v, 2, 2, 5, 1);
    c = c * (0.78f + 0.28f * stain);
    c = mix(c, Rgb{0.22f, 0.23f, 0.18f}, 0.6f * smooth(0.2f, 0.6f, nz.fbm(u, v, 4, 4, 3, 2)));
    c = c * (0.94f + 0.08f * nz.fbm(u, v, 128, 128, 1, 3));
    const float crack = (1.0f - std::abs(nz.fbm(u, v, 4, 4, 4, 6))) *
                        smooth(0.15f, 0.55f, nz.fbm(u, v, 2, 2, 2, 5));
    // Same method as the cracks in stone, with lower limits.
    if (crack > 0.97f) c = c * (1.0f - 0.5f * smooth(0.97f, 0.99f, crack));
    return c;
}

struct Entry {
    const char* name;
    Shade shade;
};
// The name is the lookup key, the file name and part of the seed, so renaming an entry also
// changes its picture.
const Entry kTextures[] = {
    {"wood", wood}, {"stone", stone}, {"metal", metal}, {"plaster", plaster}};

// Clamping comes before the narrowing cast: 1.2 becomes 306 and then 255, where the cast alone
// would wrap to 50.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0l, 255l));
}

// Stops at the first failed write, leaving the files already written in place.
bool generateTextures(const Context& ctx, std::string& error) {
    for (const auto& name : textureNames()) {
        const int size = 256;
        const auto px = makeTexture(name, size, ctx.seed);
        if (!writePng(ctx.outDir / "textures" / (name + ".png"), size, size, px, error))
            return false;
    }
    return true;
}

// Constructing this object is what hands the function over under its name; nothing else here
// refers to it.
const Registration registration{"textures", &generateTextures};

}  // namespace

const std::vector<std::string>& textureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& e : kTextures) v.emplace_back(e.name);
        return v;
    }();
    return names;
}

// Returns an empty vector for an unknown name or a size that is not a power of two from 64 to
// 1024. The shading functions and the wrapping noise rely on such sizes. Otherwise the result is
// RGBA, row by row from y = 0.
std::vector<std::uint8_t> makeTexture(const std::string& name, int size, std::uint32_t seed) {
    if (size < 64 || size > 1024 || (size & (size - 1))) return {};
    const Entry* e = nullptr;
    for (const auto& k : kTextures)
        if (name == k.name) e = &k;
    if (!e) return {};
    // Each texture has its own noise, so changing one leaves the others as they were.
    Random r(seed, name);
    // One number seeds both the noise and the cell hashes.
    const std::uint32_t s = r.next();
    const Noise noise(s);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgb c = e->shade(x, y, size, noise, s);
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * size + x) * 4];
            // At size 256 the pixel x = 3, y = 1 starts at byte 1036.
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = 255;
        }
    return out;
}

}  // namespace assetgen
