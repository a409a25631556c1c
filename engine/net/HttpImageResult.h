#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/net/HttpResult.h"

namespace eng {

class Texture;

// A downloaded picture. `ok` also means it decoded; the body is not kept.
struct HttpImageResult : HttpResult {
    int width = 0;
    int height = 0;
    // The texture, when the build has the renderer's textures; otherwise the pixels: RGBA,
    // rows bottom first, as textures keep them.
    std::shared_ptr<Texture> texture;
    std::vector<std::uint8_t> rgba;
};

}  // namespace eng
