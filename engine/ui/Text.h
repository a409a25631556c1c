#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace eng {

// A UTF-8 label in an element's rect: font size in canvas units, colour, alignment, "\n" line
// breaks, "\t" tab stops (every `tabSize` spaces from the line start) and word wrapping at
// the rect's width. Glyphs are drawn at the screen's pixel size, so they stay sharp on every
// screen. Without a font it uses DejaVu Sans.
class Text : public Graphic {
  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    std::string text;
    std::shared_ptr<const Font> font;
    int fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;
    int tabSize = 4;

    void setText(const std::string& t) { text = t; }
    const std::string& getText() const { return text; }
    const Font* usedFont() const;

    // The lines as laid out for the current rect and screen.
    std::vector<std::string> lines();
    // Where each drawn glyph lies, in local units, in text order.
    std::vector<Rect> glyphRects();
    // Width of the longest line and height of all lines, unwrapped, in local units.
    Vec2 preferredSize();

    void populate(UiDrawList& list, float alpha) override;

  private:
    struct Quad {
        Vec2 p0, p1, uv0, uv1;
        int page;
    };
    struct Key {
        const Font* font = nullptr;
        int px = 0;
        float scale = 0;
        Vec2 size{0.0f};
        Vec2 pivot{0.0f};
        Alignment alignment = Alignment::UpperLeft;
        float lineSpacing = 0;
        bool wrap = false;
        int tabSize = 0;
        bool operator==(const Key&) const = default;
    };
    float pixelScale() const;
    void layout();
    void build(const Key& key);

    Key key_;
    std::string builtText_;
    bool built_ = false;
    std::vector<Quad> quads_;
    std::vector<std::string> lines_;
    Vec2 preferred_{0.0f};
};

}  // namespace eng
