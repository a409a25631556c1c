#pragma once

#include <string>

namespace eng {

// A colour target with a depth buffer that cameras render into and materials sample.
// The GPU storage follows the size: it is made on first use and made again after a size
// change. Headless runs keep only the size.
class RenderTexture {
  public:
    RenderTexture(int width, int height, int depthBits = 16, std::string name = {});
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    void setSize(int width, int height);
    // Frees the GPU storage; the next use makes it again.
    void release();
    bool isCreated() const;
    // How many times the GPU storage was made (a size change makes it again).
    int creations() const { return creations_; }

    // Renderer side (0 without a context).
    unsigned glFramebuffer() const;
    unsigned glColorTexture() const;

  private:
    void ensure() const;
    void freeGpu() const;
    int width_, height_, depthBits_;
    std::string name_;
    mutable unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    mutable unsigned glGeneration_ = 0;
    mutable int gpuWidth_ = 0, gpuHeight_ = 0;
    mutable int creations_ = 0;
};

}  // namespace eng
