#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

using LayerMask = std::uint32_t;

// The 32 named collision and render layers. The engine's own are fixed; the game names the
// rest from its content (content/layers.json).
class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;

    static int nameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& layerToName(int layer);
    static void define(int layer, std::string name);
    // Unknown names are left out of the mask.
    static LayerMask mask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask everything() { return 0xFFFFFFFFu; }
    static constexpr LayerMask bit(int layer) { return 1u << layer; }
    // What a ray hits when no mask is given: everything but "Ignore Raycast".
    static constexpr LayerMask defaultRaycastMask() { return ~bit(IgnoreRaycast); }
    static void resetToDefaults();
};

}  // namespace eng
