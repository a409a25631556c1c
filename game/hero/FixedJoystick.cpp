#include "game/hero/FixedJoystick.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSettings.h"

namespace gh {

namespace {
void showGraphic(eng::RectTransform* rt, bool on) {
    if (!rt) return;
    if (eng::Graphic* g = rt->gameObject().getComponent<eng::Graphic>()) g->setEnabled(on);
}
}  // namespace

void FixedJoystick::start() {
    // A HUD shown before this first frame keeps its stick visible.
    if (!activated_) {
        showGraphic(background.get(), false);
        showGraphic(background1.get(), false);
    }
    rememberBasePosition();
}

void FixedJoystick::rememberBasePosition() {
    if (eng::RectTransform* b = background.get()) {
        b->layout();
        joystickPosition = b->localToScreen(eng::Vec2(0.0f));
    }
}

float FixedJoystick::baseWidth() const {
    const eng::RectTransform* b = background.get();
    return b ? b->size().x : 0.0f;
}

// The drawn base's radius in screen pixels, as the canvas scales it on this screen: the
// stick is at full deflection exactly at the drawn ring, whatever the aspect.
float FixedJoystick::screenRadius() const {
    const eng::RectTransform* b = background.get();
    if (!b) return 0.0f;
    const eng::Vec2 centre = b->localToScreen(eng::Vec2(0.0f));
    return glm::length(b->localToScreen(eng::Vec2(baseWidth() * 0.5f, 0.0f)) - centre);
}

void FixedJoystick::showImages(bool on) {
    showGraphic(background.get(), on);
    showGraphic(background1.get(), on);
    showGraphic(handle.get(), on);
}

void FixedJoystick::activate() {
    isActive = true;
    activated_ = true;
    showImages(true);
}

void FixedJoystick::deactivate() {
    isActive = false;
    reset();
    showImages(false);
}

void FixedJoystick::reset() {
    inputVector = eng::Vec2(0.0f);
    if (eng::RectTransform* h = handle.get()) h->setAnchoredPosition(eng::Vec2(0.0f));
}

void FixedJoystick::setStickPos(eng::Vec2 localPosition) {
    transform().setLocalPosition(eng::Vec3(localPosition, transform().localPosition().z));
    rememberBasePosition();
}

void FixedJoystick::onPointerDown(eng::PointerEventData& e) {
    if (!isActive) return;
    // The stick follows the finger from the first pixel.
    e.useDragThreshold = false;
    // The HUD may have been laid out again (a resize, setStickPos) since the last press.
    rememberBasePosition();
    dragTo(e.position);
}

void FixedJoystick::onDrag(eng::PointerEventData& e) {
    if (!isActive) return;
    dragTo(e.position);
}

void FixedJoystick::onPointerUp(eng::PointerEventData&) {
    reset();
}

void FixedJoystick::dragTo(eng::Vec2 screen) {
    const float width = baseWidth();
    const float r = screenRadius();
    if (r <= 0) return;
    const eng::Vec2 o = screen - joystickPosition;
    const float len = glm::length(o);
    if (len <= r)
        inputVector = o / r;
    else
        inputVector = len > 0.00001f ? o / len : eng::Vec2(0.0f);
    if (eng::RectTransform* h = handle.get())
        h->setAnchoredPosition(inputVector * width * 0.5f * handleLimit);
}

eng::Vec2 FixedJoystick::screenPointFor(eng::Vec2 vector) {
    rememberBasePosition();
    return joystickPosition + vector * screenRadius();
}

}  // namespace gh
