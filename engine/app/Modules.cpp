#include "engine/app/Modules.h"

#include "engine/content/CoreTypes.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"

// Each engine module has one section in each function below; keep edits inside your own.

namespace eng {

void registerEngineTypes() {
    registerContentCore();
    // -- input
    // -- physics
    // -- nav
    // -- render
    // -- ui
    // -- anim
    // -- audio
    // -- net
}

void addEngineSystems(World& world, const AppOptions& options) {
    (void)options;
    world.requireSystem<SceneManager>();
    // -- input
    // -- physics
    // -- nav
    // -- render
    // -- ui
    // -- anim
    // -- audio
    // -- net
    world.requireSystem<PrefsSystem>();
}

std::unique_ptr<Frontend> makeWindowFrontend() {
    // -- render: returns the SDL window front end
    return nullptr;
}

}  // namespace eng
