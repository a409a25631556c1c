/*
 * Wraps a whole texture as a named sprite and measures a sprite's region in texture pixels, which
 * is zero when there is no texture.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<const Texture> t, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(t);
    s->name = std::move(name);
    return s;
}

Vec2 Sprite::pixelSize() const {
    if (!texture) return Vec2(0.0f);
    return Vec2(uvRect.z * static_cast<float>(texture->width()),
                uvRect.w * static_cast<float>(texture->height()));
}

}  // namespace eng
