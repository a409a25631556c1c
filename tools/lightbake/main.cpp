// Bakes the static light of scenes: lightbake CONTENT_DIR ASSET_DIR SCENE... writes
// ASSET_DIR/lightbake/SCENE.lightbake for each. Each scene is loaded as the game loads it and
// baked at the moment the game applies the bake, so both see the same geometry.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/StaticLightBake.h"
#include "game/GameTypes.h"
#include "game/core/GameSettings.h"

namespace {

// Writes beside the target and then renames over it, so a failed write leaves the earlier bake in
// place. The temporary name only adds ".tmp" to the path, which keeps both in one folder and the
// rename within one file system.
bool writeAtomically(const std::filesystem::path& out, const std::string& bytes) {
    const std::filesystem::path tmp = out.string() + ".tmp";
    {
        // The inner block ends the stream's life before the rename, so the file is flushed and
        // closed by then.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, out, ec);
    return !ec;
}

// One scene in a fresh headless world; false with the reason printed.
bool bakeScene(const std::string& name, int threads) {
    if (!eng::ContentPaths::isSafeName(name)) {
        std::fprintf(stderr, "lightbake: \"%s\" is not a scene name\n", name.c_str());
        return false;
    }
    // Scenes are baked one after another in the same process, so the cache is emptied to keep
    // resources of the previous scene out of this one.
    eng::Resources::clearCache();
    eng::World world;
    eng::AppOptions options;
    options.headless = true;
    eng::addEngineSystems(world, options);
    bool baked = false, written = false;
    std::size_t receivers = 0, lights = 0;
    int width = 0, height = 0;
    double seconds = 0;
    // The recorder does the bake from inside loadNow below. It captures this function's locals by
    // reference and reports back through them, so it must not outlive the call.
    eng::StaticLightBake::setRecorder([&](eng::Scene& scene) {
        // The recorder may be handed a scene other than the one asked for, and only the first
        // match is baked. The flag is set before the work, so a later failure is reported as a
        // write or size problem and not as a scene that did not load.
        if (scene.name() != name || baked) return;
        baked = true;
        const auto start = std::chrono::steady_clock::now();
        eng::StaticLightBake::Input in = eng::StaticLightBake::gather(scene);
        const eng::StaticLightBake::Result r = eng::StaticLightBake::bake(in, {}, threads);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        receivers = in.receivers.size();
        lights = in.lights.size();
        width = r.width;
        height = r.height;
        // A result needs one record per receiver. When the counts differ nothing is written,
        // written stays false, and the scene counts as failed.
        if (r.records.size() != in.receivers.size()) {
            std::fprintf(stderr, "lightbake: %s: its light map would be too large\n", name.c_str());
            return;
        }
        const std::filesystem::path out = eng::StaticLightBake::fileFor(name);
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
        written = writeAtomically(out, eng::StaticLightBake::serialize(r));
        if (!written) std::fprintf(stderr, "lightbake: cannot write %s\n", out.c_str());
    });
    eng::Scene* scene = eng::SceneManager::instance().loadNow(name);
    // Cleared before any return below, since the lambda refers to locals that end with this
    // function.
    eng::StaticLightBake::setRecorder(nullptr);
    if (!scene || !baked) {
        std::fprintf(stderr, "lightbake: scene %s did not load\n", name.c_str());
        return false;
    }
    // The reason was already printed inside the recorder.
    if (!written) return false;
    std::printf("lightbake: %s: %zu surfaces, a %d x %d light map, %zu static lights, %.2f s\n",
                name.c_str(), receivers, width, height, lights, seconds);
    return written;
}

}  // namespace

// Sets up the process-wide state once, then bakes each named scene in turn. Paths, prefs,
// language, screen size and registered types have to be in place before the first bakeScene, which
// loads a scene that may rely on them. Exits with 2 on wrong usage and 1 when at least one scene
// failed.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: lightbake CONTENT_DIR ASSET_DIR SCENE...\n");
        return 2;
    }
    eng::ContentPaths::set(argv[1], argv[2]);
    eng::Prefs::instance().openMemory();
    eng::Platform::overrideSystemLanguage("English");
    eng::Platform::setBrowserEnabled(false);
    eng::Screen::set(1024, 576);
    eng::registerEngineTypes();
    gh::registerGameTypes();
    // The output does not depend on the thread count; the build shares the machine.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    bool ok = true;
    for (int i = 3; i < argc; ++i) {
        // Space 0 is the house's; the other scenes run in space 1.
        gh::GameSettings::currGameSpace = std::string(argv[i]) == "Scene2" ? 0 : 1;
        // bakeScene stands on the left of && so that it still runs after an earlier scene failed;
        // the other way round, the first failure would skip the rest.
        ok = bakeScene(argv[i], threads) && ok;
    }
    eng::Prefs::instance().close();
    return ok ? 0 : 1;
}
