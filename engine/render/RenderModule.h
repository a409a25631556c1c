#pragma once

#include <memory>

#include "engine/app/Frontend.h"

namespace eng {

class World;

// The render module's start-up, called from the engine's module list.
void registerRenderTypes();
// The GL renderer when a window's context is current, else the null renderer.
void addRenderSystem(World& world, const AppOptions& options);
std::unique_ptr<Frontend> makeRenderWindow();

}  // namespace eng
