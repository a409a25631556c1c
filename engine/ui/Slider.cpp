/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle. Presses
 * and drags go through follow, which turns the pointer's place along the slide area into a
 * fraction from 0 to 1; setNormalizedValue maps that to the range and setValue clamps it, redraws
 * and notifies. start runs the same clamp and redraw without notifying.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Slider::start() {
    value = clampValue(value);
    updateVisuals();
}

float Slider::clampValue(float v) const {
    // std::clamp needs ordered bounds, so a range given backwards, such as 10 to 0, is sorted
    // here; the fraction still runs from minValue to maxValue.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
    setValue(minValue + (maxValue - minValue) * n);
}

void Slider::setValue(float v) {
    const float before = value;
    setValueWithoutNotify(v);
    // Compared after clamping, so dragging on past the end of the range stays silent.
    if (value != before) onValueChanged.invoke(value);
}

void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    updateVisuals();
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int a = vertical ? 1 : 0;
    if (RectTransform* f = fillRect.get()) {
        Vec2 lo(0.0f), hi(1.0f);
        // With n at 0.3 a reversed fill covers 0.7 to 1 and a plain one 0 to 0.3.
        if (reversed)
            lo[a] = 1 - n;
        else
            hi[a] = n;
        f->setAnchors(lo, hi);
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 lo = h->anchorMin, hi = h->anchorMax;
        // Equal anchors pin the handle to one point on the sliding axis; the other axis keeps its
        // own.
        lo[a] = hi[a] = reversed ? 1 - n : n;
        h->setAnchors(lo, hi);
    }
}

RectTransform* Slider::slideArea() const {
    // The handle and the fill move inside their parents; those are the slide area.
    for (RectTransform* r : {handleRect.get(), fillRect.get()})
        if (r)
            if (RectTransform* p = RectTransform::parentRect(r->transform())) return p;
    return gameObject().getComponent<RectTransform>();
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    e.useDragThreshold = false;
    grabOffset_ = Vec2(0.0f);
    if (RectTransform* h = handleRect.get(); h && h->containsScreenPoint(e.position))
        if (RectTransform* area = slideArea()) {
            auto p = area->screenToLocal(e.position);
            const Vec3 hp = area->transform().inverseTransformPoint(h->transform().position());
            // A press at 43 on a handle at 40 stores 3, which follow takes off again, so the value
            // holds still.
            if (p) grabOffset_ = *p - Vec2(hp);
        }
    follow(e);
}

void Slider::onDrag(PointerEventData& e) {
    if (isInteractable()) follow(e);
}

void Slider::follow(const PointerEventData& e) {
    RectTransform* area = slideArea();
    if (!area) return;
    auto p = area->screenToLocal(e.position);
    if (!p) return;
    const Rect r = area->rect();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int a = vertical ? 1 : 0;
    const float span = r.size()[a];
    if (span <= 0) return;
    // With r.min at -50, a span of 100 and no grab offset, a pointer at 25 gives 0.75.
    float n = std::clamp(((*p)[a] - grabOffset_[a] - r.min[a]) / span, 0.0f, 1.0f);
    if (reversed) n = 1 - n;
    setNormalizedValue(n);
}

}  // namespace eng
