#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The surface textures of the house: "wood", "stone", "metal", "plaster". Square, tileable
// (the right edge continues into the left, the top into the bottom), RGBA rows top first.
// Empty for an unknown name; `size` is a power of two from 64 to 1024.
std::vector<std::uint8_t> makeTexture(const std::string& name, int size, std::uint32_t seed);
const std::vector<std::string>& textureNames();

}  // namespace assetgen
