/*
 * Keeps the 32 layer names in one table, filled with the built-in names on first use, and turns
 * names into indices and mask bits. An unnamed layer holds an empty string.
 */
#include "engine/core/Layers.h"

#include <array>

namespace eng {

namespace {
std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> n = [] {
        std::array<std::string, Layers::kCount> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed slot, by default 3.
    if (name.empty()) return -1;
    const auto& n = names();
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < kCount ? names()[layer] : empty;
}

void Layers::define(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names()[layer] = std::move(name);
}

LayerMask Layers::mask(std::initializer_list<std::string_view> list) {
    LayerMask m = 0;
    for (auto n : list) {
        const int l = nameToLayer(n);
        // An unknown name gives -1, which must not be shifted by. "Default" and "UI" together give
        // 1 | 32 = 33.
        if (l >= 0) m |= bit(l);
    }
    return m;
}

void Layers::resetToDefaults() {
    auto& n = names();
    for (int i = 6; i < kCount; ++i)
        if (i != 4) n[i].clear();
    n[3].clear();
}

}  // namespace eng
