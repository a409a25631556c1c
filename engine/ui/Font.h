#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Texture;

// A TrueType face with a glyph atlas. Glyphs are rasterized at the pixel size they are drawn
// at, on first use, into 1024 x 1024 alpha pages packed with stb_rect_pack; sizes are
// whole pixels per em. All metrics are in pixels with y up from the baseline.
class Font {
  public:
    struct Metrics {
        float ascent = 0;
        float descent = 0;  // negative: below the baseline
        float lineGap = 0;
    };
    struct Glyph {
        float advance = 0;
        Vec2 min{0.0f}, max{0.0f};  // the bitmap's box around the pen position
        Vec2 uv0{0.0f}, uv1{0.0f};
        int page = -1;  // -1: nothing to draw (a space)
    };

    static std::shared_ptr<Font> fromMemory(std::vector<unsigned char> data, std::string name,
                                            std::string& error);
    static std::shared_ptr<Font> fromFile(const std::filesystem::path& file, std::string name,
                                          std::string& error);
    // A content font by resource path ("fonts/X" for content/resources/fonts/X.ttf), else one
    // of the installed DejaVu faces by name ("DejaVuSans-Bold"); null when neither exists.
    static std::shared_ptr<const Font> find(const std::string& name);
    // DejaVu Sans: Latin and Cyrillic.
    static std::shared_ptr<const Font> defaultFont();
    static const std::filesystem::path& systemFontDir();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    Metrics metrics(int pixelSize) const;
    // 0 is the face's "missing" box.
    int glyphIndex(char32_t codepoint) const;
    const Glyph& glyph(int glyphIndex, int pixelSize) const;
    float kerning(int left, int right, int pixelSize) const;
    const Texture* page(int i) const;
    std::size_t pageCount() const;

    static constexpr int kPageSize = 1024;

  private:
    Font();
    bool init(const unsigned char* bytes, std::size_t size, std::string& error);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
};

}  // namespace eng
