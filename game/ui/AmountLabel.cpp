/*
 * Turns an amount into a short label, where an empty text doubles as the sign to hide the label
 * object.
 */
#include "game/ui/AmountLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace gh {

std::string AmountLabel::text(int amount) {
    if (amount < 2) return {};
    if (amount >= 100) return "99+";
    return std::to_string(amount);
}

void AmountLabel::apply(eng::GameObject* label, int amount) {
    if (!label) return;
    // An amount of 1 gives an empty text and hides the label; 99 shows "99" and 100 shows "99+".
    const std::string t = text(amount);
    label->setActive(!t.empty());
    if (eng::Text* txt = label->getComponentInChildren<eng::Text>(true)) txt->setText(t);
}

}  // namespace gh
