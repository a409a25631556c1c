/*
 * Keeps a colour texture, with an optional depth buffer, behind a framebuffer that is built
 * lazily. Setters change only the wanted size. The GL getters go through ensure, which compares
 * that size and the context generation with what the GPU storage was made for, and rebuilds on a
 * difference. GL names belong to one context generation, so freeGpu deletes them only while that
 * generation is current.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace eng {

namespace {
// Larger targets than this are a content mistake, not a wish.
constexpr int kMaxSide = 8192;
// A zero or negative side becomes 1, so the storage has at least one texel.
int clampSide(int v) {
    return std::clamp(v, 1, kMaxSide);
}
}  // namespace

// Depth is rounded to a format ensure can make: 0 or less means none, 1 to 16 become 16, and
// anything above becomes 24, so 32 gives 24.
RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : width_(clampSide(width)),
      height_(clampSide(height)),
      depthBits_(depthBits <= 0 ? 0 : (depthBits <= 16 ? 16 : 24)),
      name_(std::move(name)) {}

RenderTexture::~RenderTexture() {
    freeGpu();
}

void RenderTexture::setSize(int width, int height) {
    width_ = clampSide(width);
    height_ = clampSide(height);
}

void RenderTexture::release() {
    freeGpu();
}

// False as well after setSize to another size, until the next use rebuilds the storage.
bool RenderTexture::isCreated() const {
    return fbo_ != 0 && glGeneration_ == GlContext::generation() && gpuWidth_ == width_ &&
           gpuHeight_ == height_;
}

// Names from another generation are dropped without a GL call, since the current context may use
// the same numbers for other objects.
void RenderTexture::freeGpu() const {
    if (fbo_ && glGeneration_ != 0 && glGeneration_ == GlContext::generation()) {
        const GLuint f = fbo_, t = color_, d = depth_;
        glDeleteFramebuffers(1, &f);
        glDeleteTextures(1, &t);
        if (d) glDeleteRenderbuffers(1, &d);
    }
    fbo_ = color_ = depth_ = 0;
    gpuWidth_ = gpuHeight_ = 0;
}

void RenderTexture::ensure() const {
    const unsigned gen = GlContext::generation();
    if (gen == 0) return;
    if (glGeneration_ != gen) {  // storage of a closed context is simply forgotten
        fbo_ = color_ = depth_ = 0;
        gpuWidth_ = gpuHeight_ = 0;
    }
    if (fbo_ && gpuWidth_ == width_ && gpuHeight_ == height_) return;
    freeGpu();
    // Building binds three objects, so the caller's bindings are saved here and put back below; a
    // getter called in the middle of a pass leaves them as they were.
    GLint prevFbo = 0, prevTex = 0, prevRb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTex);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &prevRb);
    GLuint f = 0, t = 0, d = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One level only: a minified view must not look for mipmaps that are not there.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &d);
        glBindRenderbuffer(GL_RENDERBUFFER, d);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              depthBits_ == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prevTex));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(prevRb));
    // The names are kept even when the framebuffer is incomplete, so the error is logged once per
    // build and not on each use.
    fbo_ = f;
    color_ = t;
    depth_ = d;
    glGeneration_ = gen;
    gpuWidth_ = width_;
    gpuHeight_ = height_;
    ++creations_;
    if (status != GL_FRAMEBUFFER_COMPLETE)
        log::error("render texture \"{}\" {}x{}: the GPU refused it (status {:#x})", name_, width_,
                   height_, status);
}

unsigned RenderTexture::glFramebuffer() const {
    ensure();
    return fbo_;
}

unsigned RenderTexture::glColorTexture() const {
    ensure();
    return color_;
}

}  // namespace eng
