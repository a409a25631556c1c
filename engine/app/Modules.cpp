#include "engine/app/Modules.h"

#include "engine/content/CoreTypes.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"

namespace eng {

void registerEngineTypes() { registerContentCore(); }

void addEngineSystems(World& world, const AppOptions& options) {
    (void)options;
    world.requireSystem<SceneManager>();
    world.requireSystem<PrefsSystem>();
}

std::unique_ptr<Frontend> makeWindowFrontend() { return nullptr; }

}  // namespace eng
