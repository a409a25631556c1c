/*
 * Flips an on/off state on a click while interactable and enables the mark to match; setIsOn
 * notifies only on a real change, setIsOnWithoutNotify does not.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace eng {

void Toggle::start() {
    showMark();
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isInteractable()) setIsOn(!isOn);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    showMark();
    onValueChanged.invoke(isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showMark();
}

void Toggle::showMark() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn);
}

}  // namespace eng
