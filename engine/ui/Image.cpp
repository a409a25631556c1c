/*
 * Draws an element's rect as one quad, a nine-slice grid or a radial fan, textured by its sprite
 * or plain when it has none. populate settles the colour, the rect and the UV range first, then
 * picks the shape. Position and UV are cut by the same fractions throughout, so a partial fill
 * reveals the picture instead of squeezing it. The fill settings are read afresh on each call, so
 * changing them needs no rebuild.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Image::setSprite(std::shared_ptr<const Sprite> s) {
    sprite.ptr = std::move(s);
    // The path follows the pointer, so clearing the sprite also clears its path.
    sprite.path = sprite.ptr ? sprite.ptr->name : std::string();
}

void Image::setTexture(std::shared_ptr<const Texture> t) {
    if (!t) {
        setSprite(nullptr);
        return;
    }
    // Copied before t is moved from, because argument evaluation order would not guarantee a valid
    // t inside the call below.
    const std::string name = t->name();
    setSprite(Sprite::fromTexture(std::move(t), name));
}

const Texture* Image::texture() const {
    return sprite ? sprite->texture.get() : nullptr;
}

void Image::populate(UiDrawList& list, float alpha) {
    const Color c = finalColor(alpha);
    if (c.w <= 0) return;
    Rect r = rectTransform().rect();
    Vec2 uv0(0.0f), uv1(1.0f);
    if (sprite) {
        uv0 = Vec2(sprite->uvRect.x, sprite->uvRect.y);
        uv1 = uv0 + Vec2(sprite->uvRect.z, sprite->uvRect.w);
        const Vec2 px = sprite->pixelSize();
        if (preserveAspect && px.x > 0 && px.y > 0 && r.width() > 0 && r.height() > 0) {
            const float want = px.x / px.y;
            const Vec2 c0 = r.center();
            Vec2 half = r.size() * 0.5f;
            // Shrinks the side that is too long, about the rect's centre: a square picture in a
            // 200 x 100 rect has want 1 against 2, so half.x drops from 100 to 50 and it draws at
            // 100 x 100.
            if (r.width() / r.height() > want)
                half.x = half.y * want;
            else
                half.y = half.x / want;
            r.min = c0 - half;
            r.max = c0 + half;
        }
    }
    const Mat4& m = transform().localToWorldMatrix();
    const Texture* tex = texture();
    // Slicing applies only without a fill; a sliced image with a fill method goes on as a plain
    // stretched picture, and one without a sprite as a plain quad.
    if (type == Type::Sliced && sprite && fillMethod == FillMethod::None) {
        sliced(list, m, r, uv0, uv1, c);
        return;
    }
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    Vec2 p0 = r.min, p1 = r.max;
    switch (fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            if (f <= 0) return;
            // Origin 1 keeps the right edge fixed: with x from 0 to 200, u from 0 to 1 and f at
            // 0.25, the quad starts at x 150 and u 0.75.
            if (fillOrigin == 1) {
                p0.x = p1.x - (p1.x - p0.x) * f;
                uv0.x = uv1.x - (uv1.x - uv0.x) * f;
            } else {
                p1.x = p0.x + (p1.x - p0.x) * f;
                uv1.x = uv0.x + (uv1.x - uv0.x) * f;
            }
            break;
        case FillMethod::Vertical:
            if (f <= 0) return;
            if (fillOrigin == 1) {
                p0.y = p1.y - (p1.y - p0.y) * f;
                uv0.y = uv1.y - (uv1.y - uv0.y) * f;
            } else {
                p1.y = p0.y + (p1.y - p0.y) * f;
                uv1.y = uv0.y + (uv1.y - uv0.y) * f;
            }
            break;
        case FillMethod::Radial360:
            if (f <= 0) return;
            // A full turn is the whole rect, so it falls through to the single quad.
            if (f < 1) {
                radial(list, m, p0, p1, uv0, uv1, c);
                return;
            }
            break;
    }
    addQuad(list, tex, m, p0, p1, uv0, uv1, c);
}

void Image::sliced(UiDrawList& list, const Mat4& m, const Rect& r, Vec2 uv0, Vec2 uv1,
                   const Color& c) const {
    const Vec2 px = sprite->pixelSize();
    if (px.x <= 0 || px.y <= 0) return;
    // The floor keeps a zero or negative multiplier from dividing by zero or flipping the borders.
    const float unit = std::max(pixelsPerUnitMultiplier, 1e-4f);
    // Borders in local units, shrunk together when the rect is smaller than both of them.
    Vec2 lo(border.x, border.y), hi(border.z, border.w);
    lo /= unit;
    hi /= unit;
    const Vec2 size = r.size();
    for (int a = 0; a < 2; ++a) {
        const float sum = lo[a] + hi[a];
        // Each axis shrinks on its own: borders of 30 and 30 in a width of 40 become 20 each,
        // leaving no middle.
        if (sum > size[a] && sum > 0) {
            lo[a] *= size[a] / sum;
            hi[a] *= size[a] / sum;
        }
    }
    // UV cuts use the unscaled pixel borders, so shrunken borders still show their whole part of
    // the picture: 16 of 64 pixels cuts at a quarter of the UV range.
    const Vec2 uvLo = uv0 + (uv1 - uv0) * Vec2(border.x, border.y) / px;
    const Vec2 uvHi = uv1 - (uv1 - uv0) * Vec2(border.z, border.w) / px;
    const float xs[4] = {r.min.x, r.min.x + lo.x, r.max.x - hi.x, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + lo.y, r.max.y - hi.y, r.max.y};
    const float us[4] = {uv0.x, uvLo.x, uvHi.x, uv1.x};
    const float vs[4] = {uv0.y, uvLo.y, uvHi.y, uv1.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as those of a zero border or a middle squeezed out.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            addQuad(list, texture(), m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                    {us[i + 1], vs[j + 1]}, c);
        }
}

// A fan from the centre over `fillAmount` of the turn. Angles are taken in the rect's unit
// square, so half the amount covers exactly half the picture whatever its aspect.
void Image::radial(UiDrawList& list, const Mat4& m, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
                   const Color& c) const {
    constexpr float kQuarter = math::kPi / 2;
    const float starts[4] = {-kQuarter, 0.0f, kQuarter, math::kPi};  // bottom, right, top, left
    const float start = starts[std::clamp(fillOrigin, 0, 3)];
    const float sweep = std::clamp(fillAmount, 0.0f, 1.0f) * 2 * math::kPi;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const Vec2 pc = (p0 + p1) * 0.5f, ph = (p1 - p0) * 0.5f;
    const Vec2 uc = (uv0 + uv1) * 0.5f, uh = (uv1 - uv0) * 0.5f;
    // Pushes a direction out to the square's edge by making its larger component 1 in size: 45
    // degrees gives (1, 1).
    auto edge = [](float a) {
        const Vec2 d(std::cos(a), std::sin(a));
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    // Points along the square's edge: the start, every corner passed, the end.
    Vec2 pts[8];
    int n = 0;
    pts[n++] = edge(start);
    const float cornerPhase = math::kPi / 4;
    // Stopping at 7 points leaves the last slot for the end point.
    for (int k = 0; k < 8 && n < 7; ++k) {
        // The k-th corner met going round from the start in `dir`.
        const float rel = std::fmod(dir * (cornerPhase - start) + 8 * math::kPi, kQuarter);
        const float along = (rel <= 1e-6f ? kQuarter : rel) + kQuarter * static_cast<float>(k);
        // Half a turn clockwise from the top passes corners at 45 and 135 degrees and stops before
        // 225, giving four points and three triangles.
        if (along >= sweep) break;
        pts[n++] = edge(start + dir * along);
    }
    pts[n++] = edge(start + dir * sweep);
    const Texture* tex = texture();
    UiVertex tri[3 * 7];
    int v = 0;
    const Vec2 centre(m * Vec4(pc, 0, 1));
    for (int i = 0; i + 1 < n; ++i) {
        const Vec2 a = pts[i], b = pts[i + 1];
        tri[v++] = {centre, uc, c};
        // Edge points run from -1 to 1, so the half sizes scale them to both the rect and its UV
        // range.
        tri[v++] = {Vec2(m * Vec4(pc + a * ph, 0, 1)), uc + a * uh, c};
        tri[v++] = {Vec2(m * Vec4(pc + b * ph, 0, 1)), uc + b * uh, c};
    }
    list.addTriangles(tex, tri, static_cast<std::size_t>(v));
}

}  // namespace eng
