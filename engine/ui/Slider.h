#pragma once

#include "engine/ui/IDragHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ValueCallbacks.h"

namespace eng {

class RectTransform;

// A value between minValue and maxValue (0..1 by default) set by pressing or dragging along
// the slide area; the fill rect stretches to the value and the handle sits at it. A press on
// the handle itself keeps the grab point, so the handle does not jump under the finger.
class Slider : public Selectable, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    ValueCallbacks<float> onValueChanged;

    void start() override;
    void onPointerDown(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

  private:
    float clampValue(float v) const;
    void updateVisuals();
    RectTransform* slideArea() const;
    void follow(const PointerEventData& e);
    Vec2 grabOffset_{0.0f};
};

}  // namespace eng
