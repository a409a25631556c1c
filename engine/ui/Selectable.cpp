/*
 * Tracks which pointers went down on a control and which are over it, and turns that, together
 * with the interactable state, into a tint on the target graphic. The pointer handlers edit the
 * two id lists and then call refreshLook, which works out both states, stores them as last shown
 * and picks the colour. update compares the live states with the stored ones, so a change made
 * elsewhere, such as a parent group being switched off, also reaches the tint.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {
void addOnce(std::vector<int>& v, int id) {
    if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}
void drop(std::vector<int>& v, int id) {
    v.erase(std::remove(v.begin(), v.end(), id), v.end());
}
}  // namespace

void Selectable::awake() {
    if (!targetGraphic.wasSet()) targetGraphic.reset(gameObject().getComponent<Graphic>());
}

void Selectable::onEnable() {
    refreshLook();
}

void Selectable::onDisable() {
    // Both lists are emptied so that a control disabled in the middle of a press does not come
    // back pressed.
    down_.clear();
    inside_.clear();
    refreshLook();
}

// The flag is a plain field that game code may set at any time.
void Selectable::update() {
    if (isInteractable() != shownInteractable_ || isPressed() != shownPressed_) refreshLook();
}

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    // Climbs to the root: one enabled group with its flag off, on this object or above it, is
    // enough to refuse.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
                g && g->enabled() && !g->interactable)
                return false;
    return true;
}

void Selectable::setInteractable(bool on) {
    interactable = on;
    refreshLook();
}

bool Selectable::isPressed() const {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    // One id must be in both lists: down_ {1} with inside_ {2} is not a press, but finger 1
    // sliding back over the control is.
    return std::any_of(down_.begin(), down_.end(), [this](int id) {
        return std::find(inside_.begin(), inside_.end(), id) != inside_.end();
    });
}

void Selectable::onPointerDown(PointerEventData& e) {
    addOnce(down_, e.pointerId);
    refreshLook();
}
void Selectable::onPointerUp(PointerEventData& e) {
    drop(down_, e.pointerId);
    refreshLook();
}
void Selectable::onPointerEnter(PointerEventData& e) {
    addOnce(inside_, e.pointerId);
    refreshLook();
}
void Selectable::onPointerExit(PointerEventData& e) {
    drop(inside_, e.pointerId);
    refreshLook();
}

void Selectable::refreshLook() {
    shownInteractable_ = isInteractable();
    shownPressed_ = isPressed();
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    if (!isActiveAndEnabled())
        g->setTint(normalColor);
    else if (!shownInteractable_)
        g->setTint(disabledColor);
    else if (shownPressed_)
        g->setTint(pressedColor);
    else
        g->setTint(normalColor);
}

}  // namespace eng
