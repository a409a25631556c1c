/*
 * Gives an inventory item its look in two steps: instantiateFor copies the template for an id, and
 * awake puts the sprite on the copy's Image.
 */
#include "game/ui/ItemPicture.h"

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameSettings.h"

namespace gh {

void ItemPicture::awake() {
    eng::Image* image = getComponent<eng::Image>();
    if (!image) {
        eng::log::warn("item picture \"{}\" has no image to show it", gameObject().name);
        return;
    }
    // An empty path ends like a failed load, with the image switched off.
    auto sprite = picture.empty() ? nullptr : eng::Resources::tryLoad<eng::Sprite>(picture);
    if (!sprite) {
        eng::log::debug("item picture \"{}\" not generated yet", picture);
        image->setEnabled(false);
        return;
    }
    image->setSprite(std::move(sprite));
}

// The same id names another template once the current space changes, so a stored path can go
// stale.
std::string ItemPicture::templatePath(int itemId) {
    return "InventoryItems/" + GameSettings::getCurrSpaceName() + "/item" + std::to_string(itemId);
}

eng::GameObject* ItemPicture::instantiateFor(int itemId, eng::Transform* parent) {
    const eng::TemplateRef t{templatePath(itemId)};
    return eng::instantiate(t, parent);
}

}  // namespace gh
