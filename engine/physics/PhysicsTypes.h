#pragma once

namespace eng {

// Registers the physics components and their fields with the type registry.
void registerPhysicsTypes();

// Names the game's layers and the pairs of layers that never collide, from
// content/layers.json: {"layers": {"8": "hero", ...}, "ignoreCollisions": [["a", "b"], ...]}.
// A missing file leaves the engine's own layers; bad entries are reported one line each.
bool loadLayerSettings();

}  // namespace eng
