#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

RectTransform* RectTransform::parentRect(const Transform& t) {
    Transform* p = t.parent();
    return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

void RectTransform::awake() {
    layout();
}
void RectTransform::onEnable() {
    layout();
}

Rect RectTransform::rect() const {
    Rect r;
    r.min = -pivot * size_;
    r.max = r.min + size_;
    return r;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    anchoredPosition = p;
    layout();
}
void RectTransform::setSizeDelta(Vec2 s) {
    sizeDelta = s;
    layout();
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    layout();
}
void RectTransform::setPivot(Vec2 p) {
    pivot = p;
    layout();
}
void RectTransform::setSize(int axis, float size) {
    const int a = axis == 0 ? 0 : 1;
    const RectTransform* parent = parentRect(transform());
    const float parentSize = parent ? parent->size_[a] : 0.0f;
    sizeDelta[a] = size - (anchorMax[a] - anchorMin[a]) * parentSize;
    layout();
}

void RectTransform::layout() {
    // A root canvas sizes itself from the screen; other elements follow their parent.
    if (auto* canvas = gameObject().getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        canvas->layoutRoot();
        return;
    }
    if (const RectTransform* parent = parentRect(transform())) {
        layoutIn(parent->size_, parent->pivot);
        layoutChildren();
    }
}

void RectTransform::layoutIn(Vec2 parentSize, Vec2 parentPivot) {
    Transform& t = transform();
    const Vec3 lp = t.localPosition();
    // The same inputs give the same layout: nothing to do for an element that did not change.
    const Inputs in{parentSize, parentPivot,      anchorMin, anchorMax,
                    pivot,      anchoredPosition, sizeDelta, Vec2(lp.x, lp.y)};
    if (hasWritten_ && in == inputs_) return;
    size_ = (anchorMax - anchorMin) * parentSize + sizeDelta;
    const Vec2 parentMin = -parentPivot * parentSize;
    const Vec2 reference = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
    if (hasWritten_) {
        // Someone moved the Transform since the last layout: the move is the anchored
        // position's.
        if (lp.x != written_.x || lp.y != written_.y)
            anchoredPosition += Vec2(lp.x, lp.y) - written_;
    } else if (lp.x != 0 || lp.y != 0) {
        // Placed before its first layout (instantiated at a position): that place wins.
        anchoredPosition = Vec2(lp.x, lp.y) - reference;
    }
    const Vec2 p = reference + anchoredPosition;
    if (p.x != lp.x || p.y != lp.y) t.setLocalPosition(Vec3(p, lp.z));
    written_ = p;
    hasWritten_ = true;
    inputs_ = Inputs{parentSize, parentPivot,      anchorMin, anchorMax,
                     pivot,      anchoredPosition, sizeDelta, p};
}

void RectTransform::setRootRect(Vec2 size) {
    size_ = size;
    const Vec3 lp = transform().localPosition();
    written_ = Vec2(lp.x, lp.y);
    hasWritten_ = true;
}

// Hidden elements wait: an inactive one lays itself out when it is shown again (onEnable), a
// faded-out panel that takes no presses at the next layout after it starts to show.
void RectTransform::layoutChildren() {
    for (Transform* c : transform().children()) {
        GameObject& go = c->gameObject();
        if (!go.activeSelf()) continue;
        if (const auto* g = go.getComponent<CanvasGroup>();
            g && g->enabled() && g->alpha <= 0 && !g->blocksRaycasts)
            continue;
        if (auto* rt = go.getComponent<RectTransform>()) {
            rt->layoutIn(size_, pivot);
            rt->layoutChildren();
        }
    }
}

std::optional<Vec2> RectTransform::screenToLocal(Vec2 screen) const {
    // The screen ray runs along z; meet it with the element's z = 0 plane.
    const Mat4 inv = transform().worldToLocalMatrix();
    const Vec4 o = inv * Vec4(screen, 0, 1);
    const Vec4 d = inv * Vec4(0, 0, 1, 0);
    if (std::abs(d.z) < 1e-6f) {
        if (std::abs(o.z) > 1e-4f) return std::nullopt;
        return Vec2(o);
    }
    const float s = -o.z / d.z;
    return Vec2(o.x + d.x * s, o.y + d.y * s);
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    auto p = screenToLocal(screen);
    return p && rect().contains(*p);
}

Vec2 RectTransform::localToScreen(Vec2 local) const {
    return Vec2(transform().localToWorldMatrix() * Vec4(local, 0, 1));
}

}  // namespace eng
