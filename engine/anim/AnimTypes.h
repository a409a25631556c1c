#pragma once

namespace eng {

// Registers the animator, its controller and clip loaders and the transform's animatable
// values with the content layer.
void registerAnimTypes();

}  // namespace eng
