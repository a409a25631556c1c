#pragma once

// One hidden window on a private Xvfb's software renderer, opened once for a whole test program:
// opening a context costs more than most GPU tests themselves.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Options.h"
#include "engine/render/WindowFrontend.h"
#include "support/PrivateXvfb.h"

namespace test {

struct GpuWindow {
    test::PrivateXvfb xvfb;
    std::unique_ptr<eng::WindowFrontend> window;
    std::string error;  // why there is no window

    // The first call opens it; Mesa keeps its shader cache in a folder of this process's own.
    static GpuWindow& get() {
        static GpuWindow g;
        return g;
    }

  private:
    GpuWindow() {
        const auto cache =
            std::filesystem::temp_directory_path() / ("gh-gpu-" + std::to_string(getpid()));
        setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (!xvfb.start(error)) return;
        window = std::make_unique<eng::WindowFrontend>(true);
        if (!window->open(eng::AppOptions{}, error)) window.reset();
    }
};

}  // namespace test
