#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/Frontend.h"

struct SDL_Window;

namespace eng {

// The desktop window: SDL2 with an OpenGL 3.3 core context, or OpenGL ES 3.0 with --gles.
// Window events are handled here first; every SDL event then goes on to the input system.
class WindowFrontend final : public Frontend {
  public:
    // A hidden window serves benchmarks and tools that draw without showing anything.
    explicit WindowFrontend(bool hidden = false) : hidden_(hidden) {}
    ~WindowFrontend() override;

    bool open(const AppOptions& options, std::string& error) override;
    bool pumpEvents() override;
    double frameDelta() override;
    bool paused() const override { return focusLost_; }
    // At most 60 frames a second even where the display has no vsync (virtual displays,
    // some drivers): the game paces as on a phone instead of burning a core.
    double minFrameSeconds() const override { return 1.0 / 60.0; }
    void present() override;
    bool screenshot(const std::string& file, std::string& error) override;

    // The last presented frame, RGBA rows top first (empty before the first capture).
    const std::vector<std::uint8_t>& lastFrame(int& width, int& height) const;

  private:
    void capture();
    void updateScreenSize();

    bool hidden_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    bool focusLost_ = false;
    bool captureEveryFrame_ = false;
    long presented_ = 0;
    std::uint64_t lastTick_ = 0;
    std::vector<std::uint8_t> frame_;
    int frameW_ = 0, frameH_ = 0;
};

}  // namespace eng
