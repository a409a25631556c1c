#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace eng {
class RectTransform;
}

namespace gh {

// The on-screen stick: a finger pressed on it and dragged gives a vector of length at most 1,
// which the hero walks by. Lifting the finger (or deactivating the stick) gives (0, 0).
class FixedJoystick : public eng::Component,
                      public eng::IPointerDownHandler,
                      public eng::IDragHandler,
                      public eng::IPointerUpHandler {
  public:
    float handleLimit = 1;
    eng::Vec2 inputVector{0.0f};
    eng::Ref<eng::RectTransform> background;
    eng::Ref<eng::RectTransform> background1;
    eng::Ref<eng::RectTransform> handle;
    eng::Vec2 joystickPosition{0.0f};  // the base's screen position
    bool isActive = true;

    bool wantsFrameCalls() const override { return false; }
    void start() override;

    void activate();
    void deactivate();
    void reset();
    void setStickPos(eng::Vec2 localPosition);

    void onPointerDown(eng::PointerEventData& e) override;
    void onDrag(eng::PointerEventData& e) override;
    void onPointerUp(eng::PointerEventData& e) override;

    // The screen point a finger must reach to give `vector` (scripted drags, tests).
    eng::Vec2 screenPointFor(eng::Vec2 vector);

  private:
    void rememberBasePosition();
    void dragTo(eng::Vec2 screen);
    void showImages(bool on);
    float baseWidth() const;
    float screenRadius() const;
    bool activated_ = false;  // shown by activate() before the first frame
};

}  // namespace gh
