#pragma once

#include <string>

#include "engine/app/Options.h"

namespace eng {

// What the main loop runs in: a window with input and a renderer, or nothing (headless).
class Frontend {
  public:
    virtual ~Frontend() = default;
    virtual bool open(const AppOptions& options, std::string& error) = 0;
    // Reads input and window events; false once the player has closed the window.
    virtual bool pumpEvents() = 0;
    // Seconds since the previous frame.
    virtual double frameDelta() = 0;
    // True while the game must not advance (the window lost focus).
    virtual bool paused() const { return false; }
    virtual void present() {}
    // The shortest a frame may be; the main loop waits out the rest (0: no pacing).
    virtual double minFrameSeconds() const { return 0.0; }
    virtual bool screenshot(const std::string& file, std::string& error) {
        (void)file;
        error = "no picture to take without a window";
        return false;
    }
};

class HeadlessFrontend : public Frontend {
  public:
    bool open(const AppOptions&, std::string&) override { return true; }
    bool pumpEvents() override { return true; }
    double frameDelta() override { return 1.0 / 60.0; }
};

}  // namespace eng
