#pragma once

namespace eng {

// Registers the content layer's own loaders (templates, JSON data, text).
void registerContentCore();

}  // namespace eng
