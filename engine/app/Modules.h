#pragma once

#include <memory>

#include "engine/app/Frontend.h"

namespace eng {

class World;

// The engine modules' start-up: what each registers with the type registry and the world.
void registerEngineTypes();
void addEngineSystems(World& world, const AppOptions& options);
// The window front end, or null when this build has none.
std::unique_ptr<Frontend> makeWindowFrontend();

}  // namespace eng
