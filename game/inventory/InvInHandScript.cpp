/*
 * Shows one item's picture and count in a hand slot. setItemImage records the item id that
 * setAmount later checks, so the item has to be set before its count.
 */
#include "game/inventory/InvInHandScript.h"

#include "engine/content/SceneLoader.h"
#include "game/ui/AmountLabel.h"
#include "game/ui/ItemPicture.h"

namespace gh {

void InvInHandScript::setItemImage(int _state) {
    eng::GameObject* container = inHandContainer.get();
    shownItem_ = _state;
    if (_state == 0) {
        // The picture stays until the next item replaces it.
        if (container) container->setActive(false);
        if (eng::GameObject* label = amountTextGO.get()) label->setActive(false);
        return;
    }
    if (!container) return;
    container->setActive(true);
    if (eng::GameObject* old = currItemInHandGO.get()) eng::destroy(old);
    currItemInHandGO.reset();
    eng::GameObject* picture = ItemPicture::instantiateFor(_state, &container->transform());
    // With no picture for this id the container stays active but empty.
    if (!picture) return;
    picture->transform().setLocalPosition(eng::Vec3(0.0f));
    currItemInHandGO = picture;
}

void InvInHandScript::setAmount(int amount) {
    // Keeps the amount as given, even when the label below is passed 0.
    shownAmount_ = amount;
    // An empty slot shows no count, whatever arrives.
    AmountLabel::apply(amountTextGO.get(), shownItem_ == 0 ? 0 : amount);
}

}  // namespace gh
