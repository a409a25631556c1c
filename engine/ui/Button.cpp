/*
 * Sends pointer clicks and clicks from code through one press path that checks the button's state
 * first.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::onPointerClick(PointerEventData&) {
    press();
}

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    if (clickObserver && observed) clickObserver(*this);
    onClick.invoke();
}

}  // namespace eng
