/*
 * Draws plain white shapes on the CPU and puts them on an Image. awake() chooses a picture size
 * and a parameter, makeSprite() finds a live sprite for that combination or builds one, and
 * shapePixels() fills the alpha from distance(), which tells how far a pixel centre lies from the
 * shape's edge. Edges fade over one pixel, so distance() keeps each shape one pixel inside its
 * picture.
 */
#include "game/ui/UiShape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace gh {

namespace {
using Key = std::tuple<int, int, int, int>;  // shape, width, height, parameter in 1/1000

// Signed distance (pixels, negative inside) of the shape at pixel centre (x, y).
float distance(UiShape::Shape shape, float x, float y, float w, float h, float param) {
    const float cx = w * 0.5f, cy = h * 0.5f;
    switch (shape) {
        case UiShape::Shape::circle:
            return std::hypot(x - cx, y - cy) - std::min(cx, cy) + 1;
        case UiShape::Shape::ring: {
            const float r = std::min(cx, cy) - 1;
            const float half = std::max(1.0f, r * param * 0.5f);
            // The band is centred half its width inside the outer radius. For a 128 pixel picture
            // and param 0.12, r is 63 and half is 3.78, so the ring runs from about 55.4 to 63.
            return std::abs(std::hypot(x - cx, y - cy) - (r - half)) - half;
        }
        case UiShape::Shape::roundedRect: {
            const float rad = std::clamp(param, 0.0f, std::min(cx, cy));
            const float qx = std::abs(x - cx) - (cx - 1 - rad);
            const float qy = std::abs(y - cy) - (cy - 1 - rad);
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                   std::min(std::max(qx, qy), 0.0f) - rad;
        }
    }
    return 1;
}

std::vector<std::uint8_t> shapePixels(UiShape::Shape shape, int w, int h, float param) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = distance(shape, x + 0.5f, y + 0.5f, static_cast<float>(w),
                                     static_cast<float>(h), param);
            // Turns distance into coverage: half a pixel inside or more is opaque, half a pixel
            // outside or more is clear, and exactly on the edge gives 0.5, stored as 128.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            px[(static_cast<std::size_t>(y) * w + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(a * 255));
        }
    return px;
}

std::shared_ptr<const eng::Sprite> makeSprite(UiShape::Shape shape, int w, int h, float param) {
    // Weak pointers let a sprite go once nothing uses it; the next request for the same key finds
    // an expired entry and builds it again.
    static std::map<Key, std::weak_ptr<const eng::Sprite>> cache;
    const Key key{static_cast<int>(shape), w, h, static_cast<int>(std::lround(param * 1000))};
    if (auto s = cache[key].lock()) return s;
    auto tex = eng::Texture::fromPixels(w, h, shapePixels(shape, w, h, param).data(), "UiShape");
    tex->repeat = false;
    // Drawn from the GPU's copy; made again if ever needed.
    tex->setRemake([=](std::vector<std::uint8_t>& px) { px = shapePixels(shape, w, h, param); });
    std::shared_ptr<const eng::Sprite> s = eng::Sprite::fromTexture(std::move(tex), "UiShape");
    cache[key] = s;
    return s;
}
}  // namespace

// The fields are read only here, so changing them later does not redraw the picture.
void UiShape::awake() {
    eng::Image* image = getComponent<eng::Image>();
    if (!image) {
        eng::log::warn("UiShape on \"{}\": no image", gameObject().name);
        return;
    }
    if (shape == Shape::roundedRect) {
        // A small square with the corners, sliced: the corners keep their radius at any size,
        // stretched elements included, and one picture serves every box with that radius.
        constexpr float scale = 2;
        const int corner = static_cast<int>(std::ceil(std::max(cornerRadius, 0.0f) * scale)) + 1;
        // Two spare pixels between the corners are what gets stretched. A radius of 12 gives
        // corner 25 (24 scaled pixels plus the one-pixel inset) and side 52, and the shape is
        // drawn with radius 24.
        const int side = 2 * corner + 2;
        image->setSprite(makeSprite(shape, side, side, static_cast<float>(corner - 1)));
        image->type = eng::Image::Type::Sliced;
        const auto b = static_cast<float>(corner);
        image->border = eng::Vec4(b, b, b, b);
        image->pixelsPerUnitMultiplier = scale;
        return;
    }
    // Drawn at about twice the element's size so edges stay smooth on large screens.
    eng::Vec2 size{64.0f};
    // An element without a positive size of its own, such as a stretched one, keeps the 64 by 64
    // default.
    if (const auto* rt = getComponent<eng::RectTransform>())
        if (rt->sizeDelta.x > 0 && rt->sizeDelta.y > 0) size = rt->sizeDelta;
    // The longer side is capped at 256 pixels: 64 by 64 becomes 128 by 128, while 400 by 100 is
    // scaled by 0.64 to 256 by 64.
    const float scale = std::min(2.0f, 256.0f / std::max(size.x, size.y));
    const int w = std::max(8, static_cast<int>(std::lround(size.x * scale)));
    const int h = std::max(8, static_cast<int>(std::lround(size.y * scale)));
    const float param = shape == Shape::roundedRect ? cornerRadius * scale : thickness;
    image->setSprite(makeSprite(shape, w, h, param));
}

}  // namespace gh
