/*
 * An SDL window with a GL context is opened here, its events are pumped, frames are timed and
 * finished frames are shown. open() has to succeed first, since the other steps use the window and
 * the starting tick it sets. Each pass through pumpEvents() updates the screen size and the focus
 * flag that paused() reports. When a screenshot was asked for, present() copies each frame to
 * memory before showing it, and screenshot() later writes the last copy to disk.
 */
#include "engine/render/WindowFrontend.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GlContext.h"

namespace eng {

// Teardown runs in reverse order of creation, and each step checks its own member, so it also
// cleans up after an open() that failed halfway.
WindowFrontend::~WindowFrontend() {
    if (context_) {
        GlContext::closed();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowFrontend::open(const AppOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    const bool gles = options.gles;
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (hidden_) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow("Grimhallow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(window_);
    if (!ctx) {
        error = std::string("cannot create an ") + (gles ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                " context: " + SDL_GetError();
        return false;
    }
    context_ = ctx;
    SDL_GL_MakeCurrent(window_, ctx);
    // The driver decides what it really hands out, so the kind is asked of the current context and
    // not taken from options. Versions come as major times ten plus minor: desktop 3.1 reports 31
    // and is refused, while ES 3.1 passes.
    const bool isEs = !epoxy_is_desktop_gl();
    if (epoxy_gl_version() < 30 || (!isEs && epoxy_gl_version() < 33)) {
        error = "the GL driver is too old (need OpenGL 3.3 or OpenGL ES 3.0)";
        return false;
    }
    GlContext::opened(isEs);
    SDL_GL_SetSwapInterval(1);  // vsync where the display has one
    updateScreenSize();
    log::info("window {}x{}, {}", Screen::width(), Screen::height(),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    // Each frame is read back before the swap when a screenshot is asked for: the run may
    // end at any frame (--frames, a console "quit", a closed window).
    captureEveryFrame_ = !options.screenshot.empty();
    // Starting the count here keeps start-up time out of the first frameDelta().
    lastTick_ = SDL_GetPerformanceCounter();
    return true;
}

void WindowFrontend::updateScreenSize() {
    int w = 0, h = 0;
    // On high-density displays the drawable has more pixels than the window size in options, and
    // rendering needs the pixel count.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Screen::set(w, h);
}

bool WindowFrontend::pumpEvents() {
    SDL_Event ev;
    bool open = true;
    while (SDL_PollEvent(&ev)) {
        // The loop goes on after a quit, so the events still queued are handled and forwarded
        // before false is returned.
        if (ev.type == SDL_QUIT) open = false;
        if (ev.type == SDL_WINDOWEVENT) {
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    updateScreenSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    focusLost_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    focusLost_ = false;
                    break;
                default:
                    break;
            }
        }
        forwardSdlEvent(ev);
    }
    return open;
}

double WindowFrontend::frameDelta() {
    // Each call measures from the one before, so a second call in the same frame would split its
    // time. At 1,000,000 ticks a second, 16,000 ticks give 0.016 seconds. Long gaps are returned
    // uncut.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double dt =
        static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = now;
    return dt;
}

void WindowFrontend::capture() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // With no drawable area the previous capture stays in place.
    if (w <= 0 || h <= 0) return;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    frame_.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)  // GL reads bottom up; pictures go top down
        std::memcpy(frame_.data() + row * (h - 1 - y), raw.data() + row * y, row);
    // Alpha left by blending would make the saved picture see-through, so bytes 3, 7, 11 and so on
    // become opaque.
    for (std::size_t i = 3; i < frame_.size(); i += 4) frame_[i] = 255;
    frameW_ = w;
    frameH_ = h;
}

void WindowFrontend::present() {
    ++presented_;
    // The back buffer's contents are undefined after a swap, so reading later could give another
    // picture.
    if (captureEveryFrame_) capture();
    SDL_GL_SwapWindow(window_);
}

const std::vector<std::uint8_t>& WindowFrontend::lastFrame(int& width, int& height) const {
    // Both sizes are 0 until a capture succeeds. The returned reference shows new contents after
    // the next one.
    width = frameW_;
    height = frameH_;
    return frame_;
}

bool WindowFrontend::screenshot(const std::string& file, std::string& error) {
    // capture() is what fills frame_, and present() calls it only if open() was given a screenshot
    // name.
    if (frame_.empty()) {
        error = "no frame was drawn";
        return false;
    }
    if (!stbi_write_png(file.c_str(), frameW_, frameH_, 4, frame_.data(), frameW_ * 4)) {
        error = "cannot write \"" + file + "\"";
        return false;
    }
    return true;
}

}  // namespace eng
