#pragma once

namespace eng {

// Registers the interface components, their enumerations, the font and picture loaders and
// the interface's animatable values with the content layer.
void registerUiTypes();

}  // namespace eng
