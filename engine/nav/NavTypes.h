#pragma once

namespace eng {

// Registers the navigation agent and its fields with the type registry.
void registerNavTypes();

}  // namespace eng
