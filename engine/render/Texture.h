#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A picture the renderer can draw: RGBA8, a single alpha channel (glyph atlases), or two
// plain channels (light maps).
// Pixels stay on the CPU side until first drawn, so textures can be made before (or
// without) a GL context; headless runs never upload. Rows run bottom to top (uv (0,0) is the
// first pixel), as GL samples them.
class Texture {
  public:
    enum class Format { RGBA8, Alpha8, RG8 };
    enum class Filter { Linear, Nearest };

    static std::shared_ptr<Texture> fromPixels(int width, int height, const std::uint8_t* rgba,
                                               std::string name = {});
    static std::shared_ptr<Texture> fromAlpha(int width, int height, const std::uint8_t* alpha,
                                              std::string name = {});
    // Two channels per texel, read as (r, g, 0, 1); no mipmaps, so packed charts keep apart.
    static std::shared_ptr<Texture> fromRg(int width, int height, const std::uint8_t* rg,
                                           std::string name = {});
    // A PNG or JPEG held in memory (a download) or in a file; null with `error` set when
    // it cannot be decoded.
    static std::shared_ptr<Texture> fromEncoded(const std::uint8_t* data, std::size_t size,
                                                std::string name, std::string& error);
    static std::shared_ptr<Texture> fromFile(const std::filesystem::path& file, std::string name,
                                             std::string& error);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    const std::string& name() const { return name_; }
    Filter filter = Filter::Linear;
    bool repeat = true;  // wrap mode

    // Replaces a rectangle of pixels (same format); uploaded again before the next draw. The
    // texture keeps its pixels from then on.
    void update(int x, int y, int w, int h, const std::uint8_t* data);
    // Made again when let go of (see setRemake).
    const std::vector<std::uint8_t>& pixels() const {
        restore();
        return pixels_;
    }

    // The GPU keeps its own copy of what is uploaded: a texture whose pixels can be made again
    // (read from their file again) lets go of them once uploaded, and `remake` fills them when
    // needed again (another context, other filtering, a read).
    void setRemake(std::function<void(std::vector<std::uint8_t>&)> remake) {
        remake_ = std::move(remake);
    }
    bool released() const { return released_; }

    // Renderer side: the GL texture name, uploading first if needed (0 without a context).
    unsigned glHandle() const;

  private:
    // Only the factories make textures; they stay behind shared pointers.
    struct Key {
        explicit Key() = default;
    };

  public:
    explicit Texture(Key) {}

  private:
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::RGBA8;
    std::string name_;
    std::vector<std::uint8_t> pixels_;
    mutable unsigned gl_ = 0;
    mutable unsigned glGeneration_ = 0;  // the context gl_ belongs to
    mutable bool dirty_ = true;
    mutable Filter uploadedFilter_ = Filter::Linear;
    mutable bool uploadedRepeat_ = true;
    std::function<void(std::vector<std::uint8_t>&)> remake_;
    mutable bool released_ = false;
    void release() const;
    void restore() const;
};

}  // namespace eng
