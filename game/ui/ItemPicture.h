#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {
class Transform;
}

namespace gh {

// The look of an inventory item (in a cell, in the hand, flying into the inventory): its
// generated picture, loaded when the item's template is made. A picture that has not been
// generated yet leaves the item invisible rather than breaking the template.
class ItemPicture : public eng::Component {
  public:
    std::string picture;  // resource path of the PNG

    bool wantsFrameCalls() const override { return false; }
    void awake() override;

    // "InventoryItems/<current space>/item<id>".
    static std::string templatePath(int itemId);
    // A copy of the item's template under `parent`; null (after one error line) without one.
    static eng::GameObject* instantiateFor(int itemId, eng::Transform* parent);
};

}  // namespace gh
