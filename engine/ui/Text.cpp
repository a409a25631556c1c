/*
 * Turns a string into positioned glyph quads and draws them. layout gathers everything the result
 * depends on into a key and calls build only when the key or the text differs from last time; the
 * queries and populate go through layout first, so they can be called in any order. build works in
 * screen pixels, with y pointing up and the pivot at the origin: it splits the text into spans,
 * places a baseline for each and converts the quads back to local units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace eng {

namespace {
constexpr int kMaxPixels = 512;

bool isBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}
}  // namespace

const Font* Text::usedFont() const {
    if (font) return font.get();
    // The static holds a share of the default font, so the raw pointer handed out stays valid.
    static const std::shared_ptr<const Font> fallback = Font::defaultFont();
    return fallback.get();
}

float Text::pixelScale() const {
    // Glyphs follow the canvas scale, not the element's own: a text that pops in with a scale
    // animation is not rasterized again at every size on the way.
    const Canvas* root = nullptr;
    // The loop does not stop at the first canvas: the last one found is the topmost, and its scale
    // counts.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const auto* c = t->gameObject().getComponent<Canvas>()) root = c;
    return root ? root->currentScale() : 1.0f;
}

void Text::layout() {
    const RectTransform& rt = rectTransform();
    Key k;
    k.font = usedFont();
    k.scale = pixelScale();
    // Size 14 at scale 1.5 is rasterized at 21 pixels; the upper limit bounds the glyph size on
    // large screens.
    k.px = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * k.scale)), 1,
                      kMaxPixels);
    k.size = rt.size();
    k.pivot = rt.pivot;
    k.alignment = alignment;
    k.lineSpacing = lineSpacing;
    k.wrap = wrap;
    k.tabSize = tabSize;
    // The fields are public and change without notice, so this comparison is what detects an edit.
    // A new input to build must be added to Key as well, or old quads would stay.
    if (built_ && k == key_ && builtText_ == text) return;
    key_ = k;
    builtText_ = text;
    built_ = true;
    build(key_);
}

void Text::build(const Key& key) {
    quads_.clear();
    lines_.clear();
    preferred_ = Vec2(0.0f);
    const Font* f = key.font;
    if (!f || builtText_.empty()) return;
    const int px = key.px;
    const float unit = 1.0f / key.scale;  // local units per pixel
    const std::u32string cps = utf8::decode(builtText_);
    const std::size_t n = cps.size();

    std::vector<int> gi(n);
    for (std::size_t i = 0; i < n; ++i) gi[i] = f->glyphIndex(cps[i]);
    const float space = f->glyph(f->glyphIndex(U' '), px).advance;
    // At least one pixel, because the tab stop formula divides by it.
    const float tab = std::max(1.0f, space * static_cast<float>(std::max(key.tabSize, 1)));
    auto advance = [&](std::size_t i, float x, std::size_t lineStart) {
        // With stops every 20 pixels, a tab at 27 advances 13 to reach 40, and a tab exactly at 20
        // advances a full 20.
        if (cps[i] == U'\t') return (std::floor(x / tab) + 1) * tab - x;
        float a = f->glyph(gi[i], px).advance;
        // No kerning against the previous line's last character or across a tab.
        if (i > lineStart && cps[i - 1] != U'\t') a += f->kerning(gi[i - 1], gi[i], px);
        return a;
    };
    auto measure = [&](std::size_t from, std::size_t to) {
        float x = 0;
        for (std::size_t i = from; i < to; ++i) x += advance(i, x, from);
        return x;
    };

    // Line breaking: hard breaks at "\n", soft ones at the last space before the edge, or
    // inside a word that is wider than the whole line.
    struct Span {
        std::size_t from, to;
    };
    std::vector<Span> spans;
    const float maxWidth = key.size.x * key.scale;
    const bool wrapping = key.wrap && maxWidth > 0;
    std::size_t start = 0;
    std::ptrdiff_t lastSpace = -1;
    float x = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (cps[i] == U'\n') {
            spans.push_back({start, i});
            start = i + 1;
            x = 0;
            lastSpace = -1;
            continue;
        }
        float a = advance(i, x, start);
        // i > start leaves at least one character on each wrapped line, however narrow the rect.
        // Spaces may hang over the edge, and the half pixel absorbs rounding in the sums.
        if (wrapping && i > start && !isBreakSpace(cps[i]) && x + a > maxWidth + 0.5f) {
            if (lastSpace >= static_cast<std::ptrdiff_t>(start)) {
                // The space itself belongs to neither line. If "ab cd" overflows at "d", the first
                // span is 0 to 2, the next starts at 3, and x is measured again as the width of
                // "c".
                spans.push_back({start, static_cast<std::size_t>(lastSpace)});
                start = static_cast<std::size_t>(lastSpace) + 1;
            } else {
                spans.push_back({start, i});
                start = i;
            }
            lastSpace = -1;
            // Measured afresh rather than subtracted, since tabs and kerning depend on where the
            // line starts.
            x = measure(start, i);
            a = advance(i, x, start);
        }
        if (isBreakSpace(cps[i])) lastSpace = static_cast<std::ptrdiff_t>(i);
        x += a;
    }
    // Pushed even when empty, so "a\n" has two lines and spans.size() - 1 below cannot wrap
    // around.
    spans.push_back({start, n});

    const Font::Metrics m = f->metrics(px);
    const float lineHeight = std::round((m.ascent - m.descent + m.lineGap) * key.lineSpacing);
    const float ascent = std::round(m.ascent);
    // Three lines of height 20 with ascent 15 and descent -4 make 2 * 20 + 15 + 4 = 59; the gap
    // after the last line is not counted.
    const float blockHeight =
        static_cast<float>(spans.size() - 1) * lineHeight + ascent - std::round(m.descent);

    // The rect in pixels, relative to the pivot.
    const Vec2 size = key.size * key.scale;
    const Vec2 rmin = -key.pivot * size;
    const Vec2 rmax = rmin + size;
    // Relies on the enumerators' order: MiddleRight is 5, giving column 2 and row 1.
    const int col = static_cast<int>(key.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(key.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    float baseline;
    if (row == 0)
        baseline = rmax.y - ascent;
    else if (row == 1)
        baseline = (rmin.y + rmax.y) * 0.5f + blockHeight * 0.5f - ascent;
    else
        baseline = rmin.y + blockHeight - ascent;
    baseline = std::round(baseline);

    for (const Span& s : spans) {
        // Trailing spaces are left out of the width so that they do not shift centred or
        // right-aligned lines; tabs still count.
        std::size_t end = s.to;
        while (end > s.from && isBreakSpace(cps[end - 1]) && cps[end - 1] != U'\t') --end;
        const float width = measure(s.from, end);
        preferred_.x = std::max(preferred_.x, width * unit);
        float pen;
        if (col == 0)
            pen = rmin.x;
        else if (col == 1)
            pen = (rmin.x + rmax.x - width) * 0.5f;
        else
            pen = rmax.x - width;
        pen = std::round(pen);
        const float lineStart = pen;
        for (std::size_t i = s.from; i < end; ++i) {
            const float a = advance(i, pen - lineStart, s.from);
            if (cps[i] != U'\t') {
                const Font::Glyph& g = f->glyph(gi[i], px);
                if (i > s.from && cps[i - 1] != U'\t') pen += f->kerning(gi[i - 1], gi[i], px);
                // A glyph without a page has nothing to draw but still moves the pen.
                if (g.page >= 0) {
                    // Only the quad is rounded; the pen keeps its fraction, so rounding errors do
                    // not add up along the line.
                    const float gx = std::round(pen);
                    quads_.push_back({Vec2(gx + g.min.x, baseline + g.min.y) * unit,
                                      Vec2(gx + g.max.x, baseline + g.max.y) * unit, g.uv0, g.uv1,
                                      g.page});
                }
                pen += g.advance;
            } else {
                pen += a;
            }
        }
        lines_.push_back(utf8::encode(std::u32string_view(cps).substr(s.from, s.to - s.from)));
        baseline -= lineHeight;
    }
    preferred_.y = blockHeight * unit;
}

std::vector<std::string> Text::lines() {
    layout();
    return lines_;
}

std::vector<Rect> Text::glyphRects() {
    layout();
    std::vector<Rect> out;
    out.reserve(quads_.size());
    for (const auto& q : quads_) out.push_back(Rect{q.p0, q.p1});
    return out;
}

Vec2 Text::preferredSize() {
    // wrap is part of the key, so switching it off forces an unwrapped build, and the next layout
    // with it on builds again.
    const bool savedWrap = wrap;
    wrap = false;
    layout();
    const Vec2 p = preferred_;
    wrap = savedWrap;
    return p;
}

void Text::populate(UiDrawList& list, float alpha) {
    const Color c = finalColor(alpha);
    if (c.w <= 0 || text.empty()) return;
    layout();
    if (quads_.empty()) return;
    Mat4 m = transform().localToWorldMatrix();
    // Whole-pixel placement keeps glyphs crisp when the text is not turned.
    if (m[0][1] == 0 && m[1][0] == 0) {
        m[3][0] = std::round(m[3][0]);
        m[3][1] = std::round(m[3][1]);
    }
    // The page numbers in the quads belong to the font they were built with, so it is taken from
    // the key.
    const Font* f = key_.font;
    for (const auto& q : quads_) addQuad(list, f->page(q.page), m, q.p0, q.p1, q.uv0, q.uv1, c);
}

}  // namespace eng
