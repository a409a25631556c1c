/*
 * Paints a small white texture whose alpha alone varies, then hands it to the image on the same
 * object as a sprite. It runs once in awake, so later changes to inner or outer have no effect.
 */
#include "game/energy/EdgeVignette.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace gh {

void EdgeVignette::awake() {
    eng::Image* image = getComponent<eng::Image>();
    if (!image) {
        eng::log::warn("EdgeVignette on \"{}\": no image", gameObject().name);
        return;
    }
    // Small: the picture is smooth and stretched over the whole screen.
    constexpr int w = 128, h = 72;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w * 2 - 1, v = (y + 0.5f) / h * 2 - 1;
            // The factors cancel: d is 0 in the centre, about 1 mid-edge and about 1.41 in a
            // corner. With the defaults, mid-edge gives (1 - 0.45) / 0.6 = 0.92, eased to 0.98.
            const float d = std::sqrt((u * u + v * v) * 0.5f) * std::sqrt(2.0f);
            float a = std::clamp((d - inner) / std::max(outer - inner, 1e-3f), 0.0f, 1.0f);
            a = a * a * (3 - 2 * a);
            px[(static_cast<std::size_t>(y) * w + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(a * 255));
        }
    auto tex = eng::Texture::fromPixels(w, h, px.data(), "EdgeVignette");
    tex->repeat = false;
    image->setSprite(eng::Sprite::fromTexture(std::move(tex), "EdgeVignette"));
}

}  // namespace gh
