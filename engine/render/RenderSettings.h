#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace eng {

class LoadContext;

// The lighting and fog of the active scene, from its file's "settings" block:
//   "ambient": [r, g, b], "fog": {"color": [r, g, b], "start": 2, "end": 15} (or false)
// Game code may change them at run time.
struct RenderSettings {
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;

    static void reset();
    // Takes what the block gives, reporting bad values through the context.
    static void apply(const nlohmann::json& settings, LoadContext& ctx);
    // Lighting is evaluated every frame, so there is nothing to rebuild; kept so that code
    // that changes materials can say so.
    static void updateEnvironment() {}
};

}  // namespace eng
