#pragma once

#include <optional>
#include <string>

namespace eng {

struct AppOptions {
    bool headless = false;
    bool offline = false;
    std::string exec;
    std::string script;
    std::string dataDir;
    std::string scene;
    long frames = -1;
    std::string screenshot;
    bool stats = false;
    int width = 1024;
    int height = 576;
    bool fullscreen = false;
    bool gles = false;
    bool verbose = false;
    std::string contentDir;
    std::string assetDir;
    // Where linked GL programs are kept between runs (empty: not kept); the game sets it to
    // its data folder, tests and tools leave it empty.
    std::string programCacheDir;
    bool help = false;
    bool version = false;
};

// Parses the command line; on a bad option returns nothing and sets `error` to one line.
std::optional<AppOptions> parseOptions(int argc, const char* const* argv, std::string& error);
std::string usageText();

}  // namespace eng
