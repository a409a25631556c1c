/*
 * Textures are built here from raw bytes or encoded images, with the bytes held in memory until a
 * draw needs them. glHandle() is where GL work happens: it creates the name, uploads when dirty_
 * is set, applies filter and wrap, then calls release(). A texture with a remake function drops
 * its bytes at that point, and restore() brings them back before they are read or changed. A GL
 * name is tied to the context generation it was made in, so a new context leads to a new name and
 * a full upload.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/render/GlContext.h"

namespace eng {

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, const std::uint8_t* rgba,
                                             std::string name) {
    auto t = std::make_shared<Texture>(Key{});
    t->width_ = std::max(width, 1);
    t->height_ = std::max(height, 1);
    t->format_ = Format::RGBA8;
    t->name_ = std::move(name);
    // The count uses the clamped size, so width 0 and height 5 give a 1x5 texture of 20 bytes,
    // filled with opaque white below.
    const std::size_t n = static_cast<std::size_t>(t->width_) * t->height_ * 4;
    if (rgba && width > 0 && height > 0)
        t->pixels_.assign(rgba, rgba + n);
    else
        t->pixels_.assign(n, 255);
    return t;
}

std::shared_ptr<Texture> Texture::fromAlpha(int width, int height, const std::uint8_t* alpha,
                                            std::string name) {
    auto t = std::make_shared<Texture>(Key{});
    t->width_ = std::max(width, 1);
    t->height_ = std::max(height, 1);
    t->format_ = Format::Alpha8;
    t->name_ = std::move(name);
    // Without usable input the fill is 0, no coverage, where the other two formats fall back to
    // 255.
    const std::size_t n = static_cast<std::size_t>(t->width_) * t->height_;
    if (alpha && width > 0 && height > 0)
        t->pixels_.assign(alpha, alpha + n);
    else
        t->pixels_.assign(n, 0);
    return t;
}

std::shared_ptr<Texture> Texture::fromRg(int width, int height, const std::uint8_t* rg,
                                         std::string name) {
    auto t = std::make_shared<Texture>(Key{});
    t->width_ = std::max(width, 1);
    t->height_ = std::max(height, 1);
    t->format_ = Format::RG8;
    t->name_ = std::move(name);
    const std::size_t n = static_cast<std::size_t>(t->width_) * t->height_ * 2;
    if (rg && width > 0 && height > 0)
        t->pixels_.assign(rg, rg + n);
    else
        t->pixels_.assign(n, 255);
    return t;
}

std::shared_ptr<Texture> Texture::fromEncoded(const std::uint8_t* data, std::size_t size,
                                              std::string name, std::string& error) {
    // stb_image takes the length as an int, so the size is bounded before the cast below. An empty
    // file read by fromFile() also ends here.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        error = "empty image data";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, which is why the sizes
    // below use 4 and not n. The buffer belongs to stb_image and has to go back through
    // stbi_image_free().
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) {
        error = std::string("not a readable image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    // Image files list rows top first; textures keep them bottom first.
    std::vector<std::uint8_t> flipped(static_cast<std::size_t>(w) * h * 4);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Row y lands in row h - 1 - y: with h = 3, source row 0 goes to 2, 1 stays and 2 goes to 0.
    for (int y = 0; y < h; ++y) std::memcpy(flipped.data() + row * (h - 1 - y), px + row * y, row);
    stbi_image_free(px);
    return fromPixels(w, h, flipped.data(), std::move(name));
}

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& file, std::string name,
                                           std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto t = fromEncoded(bytes.data(), bytes.size(), std::move(name), error);
    // The function captures the path and byte count by value, not the texture, so it creates no
    // ownership cycle. fromEncoded() sets no remake function itself, as it does not keep the
    // encoded bytes.
    if (t)
        t->setRemake([file, size = t->pixels_.size()](std::vector<std::uint8_t>& px) {
            std::string why;
            std::ifstream again(file, std::ios::binary);
            std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(again)),
                                        std::istreambuf_iterator<char>());
            auto re = fromEncoded(b.data(), b.size(), {}, why);
            // The byte count has to match because width_ and height_ stay as first read, and an
            // upload reads as many bytes as they call for.
            if (re && re->pixels_.size() == size) {
                px = std::move(re->pixels_);
                return;
            }
            // Gone or changed since it was read: white, as a texture with no pixels given.
            px.assign(size, 255);
        });
    return t;
}

void Texture::release() const {
    if (!remake_ || released_) return;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The cast is needed because glHandle() is const and pixels_ is not mutable.
    std::vector<std::uint8_t>().swap(const_cast<Texture*>(this)->pixels_);
    released_ = true;
}

void Texture::restore() const {
    if (!released_) return;
    // remake_ must still be set here: release() lets go of pixels only when it is, and update()
    // restores before dropping it.
    remake_(const_cast<Texture*>(this)->pixels_);
    released_ = false;
}

Texture::~Texture() {
    // Names are numbered per context, so deleting one after its context has gone could hit an
    // unrelated texture in the next. Generation 0 means there is no context to call into.
    if (gl_ && glGeneration_ == GlContext::generation() && glGeneration_ != 0) {
        const GLuint id = gl_;
        glDeleteTextures(1, &id);
    }
}

void Texture::update(int x, int y, int w, int h, const std::uint8_t* data) {
    if (!data || w <= 0 || h <= 0) return;
    // The full picture has to be back before remake_ is dropped, or the pixels outside the
    // rectangle would be lost.
    restore();
    remake_ = nullptr;  // these pixels cannot be made again
    // Clip to the texture; the source keeps its own row length.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    const int bpp = format_ == Format::RGBA8 ? 4 : format_ == Format::RG8 ? 2 : 1;
    for (int row = y0; row < y1; ++row) {
        // Source offsets count from the unclipped corner. With x = -2, w = 5 and a texture 10
        // wide, x0 is 0 and x1 is 3, so each row copies three pixels starting at source column 2.
        const std::uint8_t* src = data + (static_cast<std::size_t>(row - y) * w + (x0 - x)) * bpp;
        std::uint8_t* dst = pixels_.data() + (static_cast<std::size_t>(row) * width_ + x0) * bpp;
        std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * bpp);
    }
    dirty_ = true;
}

// Call it with the GL context current. When nothing changed it returns early without binding, so a
// caller cannot count on the texture being bound afterwards.
unsigned Texture::glHandle() const {
    const unsigned gen = GlContext::generation();
    if (gen == 0) return 0;
    if (glGeneration_ != gen) {  // made in a context that is gone
        gl_ = 0;
        dirty_ = true;
    }
    // A fresh name has no storage yet and needs glTexImage2D; later uploads overwrite that storage
    // with glTexSubImage2D, which works because size and format stay fixed after creation.
    const bool fresh = gl_ == 0;
    if (fresh) {
        GLuint id = 0;
        glGenTextures(1, &id);
        gl_ = id;
        glGeneration_ = gen;
    }
    if (uploadedFilter_ != filter) dirty_ = true;  // mipmaps come and go with the filter
    // A change of repeat alone skips the upload and goes straight to the parameters below, so
    // released pixels need not be made again.
    if (!dirty_ && uploadedRepeat_ == repeat) return gl_;
    glBindTexture(GL_TEXTURE_2D, gl_);
    const bool mips = filter == Filter::Linear && format_ == Format::RGBA8;
    if (dirty_) {
        restore();
        // Rows are tightly packed, while GL by default expects them to start on multiples of 4
        // bytes. A 5-pixel-wide Alpha8 row has 5 bytes and would be read as 8. The default is put
        // back after the upload.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (format_ == Format::RGBA8) {
            if (fresh)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, pixels_.data());
            else
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                                pixels_.data());
        } else if (format_ == Format::RG8) {
            if (fresh)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width_, height_, 0, GL_RG, GL_UNSIGNED_BYTE,
                             pixels_.data());
            else
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RG, GL_UNSIGNED_BYTE,
                                pixels_.data());
        } else {
            if (fresh) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                             pixels_.data());
                // One channel read as white with that coverage, in GL and GLES alike.
                const GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
                // The four swizzle parameters have consecutive values, so adding i walks R, G, B,
                // A. They are set one by one because GLES lacks the combined RGBA parameter, and
                // once per name because they are texture state.
                for (int i = 0; i < 4; ++i)
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swz[i]);
            } else {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RED, GL_UNSIGNED_BYTE,
                                pixels_.data());
            }
        }
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    const GLint mag = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    // A mipmap filter on a texture without mipmaps would leave it incomplete, so the choice
    // follows mips. Magnification has no mipmap modes.
    const GLint min = mips ? GL_LINEAR_MIPMAP_NEAREST : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    dirty_ = false;
    uploadedFilter_ = filter;
    uploadedRepeat_ = repeat;
    // GL has copied the bytes by the time the upload call returns, so they can go now. Pixels
    // brought back by pixels() stay in memory until a later call gets this far.
    release();
    return gl_;
}

}  // namespace eng
