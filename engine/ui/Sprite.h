#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Texture;

// A picture for an Image: a texture, or a region of one (uvRect: x, y, width, height in 0..1).
// Loaded by resource path from a PNG (the whole picture).
class Sprite {
  public:
    std::shared_ptr<const Texture> texture;
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::string name;

    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<const Texture> t,
                                               std::string name = {});
    // The region's size in texture pixels.
    Vec2 pixelSize() const;
};

}  // namespace eng
