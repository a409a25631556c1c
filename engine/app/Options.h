#pragma once

#include <optional>
#include <string>

namespace eng {

struct AppOptions {
    bool headless = false;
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
    bool help = false;
    bool version = false;
};

// Parses the command line; on a bad option returns nothing and sets `error` to one line.
std::optional<AppOptions> parseOptions(int argc, const char* const* argv, std::string& error);
std::string usageText();

}  // namespace eng
