/*
 * Turns one coin smoothly and shows whichever face points at the player. The logical state flips
 * at once when a turn is asked for, while update() brings the visible rotation after it, so
 * isComplete() can answer before the movement ends.
 */
#include "game/puzzles/RotateMonetScript_Item.h"

#include "engine/core/World.h"
#include "game/puzzles/PanelUi.h"

namespace gh {

// Starts with the target at the current rotation, so the first update() does not move the coin.
void RotateMonetScript_Item::awake() {
    target = transform().localRotation();
}

void RotateMonetScript_Item::update() {
    const float dt = static_cast<float>(eng::World::current().clock().deltaTime);
    eng::Transform& t = transform();
    if (eng::math::angle(t.localRotation(), target) <= 0.0f)
        t.setLocalRotation(target);
    else
        t.setLocalRotation(eng::math::rotateTowards(t.localRotation(), target, speed * dt));
    showSide();
}

// Exactly one face is shown; a coin seen edge-on (n.z of 0) counts as front.
void RotateMonetScript_Item::showSide() {
    // The face towards the player is the one whose normal still points back at them.
    const eng::Vec3 n = transform().localRotation() * eng::Vec3(0, 0, 1);
    panelui::setShown(frontGO.get(), n.z >= 0);
    panelui::setShown(backGO.get(), n.z < 0);
}

// Flips the state now and leaves the turning to update().
void RotateMonetScript_Item::rotateVertikal() {
    stateVertical = -stateVertical;
    const eng::Vec3 e = transform().localEulerAngles();
    target = eng::math::euler(e.x, e.y + 180, e.z);
}

void RotateMonetScript_Item::rotateHorizontal() {
    stateHorisontal = -stateHorisontal;
    const eng::Vec3 e = transform().localEulerAngles();
    target = eng::math::euler(e.x + 180, e.y, e.z);
}

// Scramble variant: sets rotation, target and visible face together, so nothing is animated
// afterwards.
void RotateMonetScript_Item::rotateVertikalOnStart() {
    stateVertical = -stateVertical;
    eng::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * eng::math::angleAxis(180, {0, 1, 0}));
    target = t.localRotation();
    showSide();
}

void RotateMonetScript_Item::rotateHorizontalOnStart() {
    stateHorisontal = -stateHorisontal;
    eng::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * eng::math::angleAxis(180, {1, 0, 0}));
    target = t.localRotation();
    showSide();
}

}  // namespace gh
