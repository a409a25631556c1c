/*
 * Fits a root canvas to the screen and lays out its children in canvas units. layoutRoot takes the
 * scale from currentScale, writes it to the transform and gives the rect the screen size divided
 * by it. A canvas below another rect skips this and is laid out like an ordinary element.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Canvas::awake() {
    if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
    layoutRoot();
}

void Canvas::onEnable() {
    World::current().requireSystem<UiSystem>().addCanvas(this);
    registered_ = true;
}

void Canvas::onDisable() {
    // The world or its interface system may be absent by now, so both are checked instead of
    // required.
    if (registered_ && World::exists())
        if (auto* s = World::current().system<UiSystem>()) s->removeCanvas(this);
    registered_ = false;
}

bool Canvas::isRootCanvas() const {
    return RectTransform::parentRect(transform()) == nullptr;
}

float Canvas::currentScale() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float rw = std::max(referenceResolution.x, 1.0f);
    const float rh = std::max(referenceResolution.y, 1.0f);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes twice as wide and half as high cancel out at 0.5. A 2048 x 576
    // screen with a 1024 x 576 reference gives 1 * 0.5 + 0 * 0.5 = 0.5, a scale of about 1.41.
    const float logScale = std::log2(w / rw) * (1 - m) + std::log2(h / rh) * m;
    return std::exp2(logScale);
}

RectTransform& Canvas::rectTransform() const {
    auto* rt = gameObject().getComponent<RectTransform>();
    return rt ? *rt : *gameObject().addComponent<RectTransform>();
}

void Canvas::layoutRoot() {
    RectTransform* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;  // added by awake in a moment
    if (!isRootCanvas()) {
        rt->layout();
        return;
    }
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float s = currentScale();
    Transform& t = transform();
    // The position is the pivot's place in pixels: a centred pivot on 1920 x 1080 gives (960,
    // 540). Values that already match are not written again.
    const Vec3 p(rt->pivot * screen, 0.0f);
    if (t.localPosition() != p) t.setLocalPosition(p);
    if (t.localScale() != Vec3(s, s, 1)) t.setLocalScale(Vec3(s, s, 1));
    if (t.localRotation() != Quat(1, 0, 0, 0)) t.setLocalRotation(Quat(1, 0, 0, 0));
    // With a scale of 1.875, a 1920 x 1080 screen becomes a rect of 1024 x 576 units.
    rt->setRootRect(screen / s);
    rt->layoutChildren();
}

}  // namespace eng
