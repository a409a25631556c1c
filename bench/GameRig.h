#pragma once

// What every in-process benchmark of the game starts with.

#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

namespace bench {

// The component types are registered once a process; every benchmark may ask.
inline void registerTypesOnce() {
    static const bool registered = [] {
        eng::registerEngineTypes();
        gh::registerGameTypes();
        return true;
    }();
    (void)registered;
}

// The engine's systems as the game runs them with no window and no sound device.
inline void addHeadlessSystems(eng::World& world) {
    registerTypesOnce();
    eng::AppOptions options;
    options.headless = true;
    eng::addEngineSystems(world, options);
}

}  // namespace bench
