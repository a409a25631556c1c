#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class RectTransform;

// A screen-space interface root. Its rect covers the screen in canvas units: with
// scaleWithScreenSize the units are those of `referenceResolution` (1024 x 576), the scale
// blending between matching the width (0) and the height (1) logarithmically, so one layout
// fits phones of every aspect. Canvases draw in `sortingOrder`, then in creation order; inside
// a canvas later siblings draw on top. A canvas under another element lays out as an element.
class Canvas : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1024.0f, 576.0f};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // canvas units to pixels with constantPixelSize
    int sortingOrder = 0;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    bool isRootCanvas() const;
    // Pixels per canvas unit for the current screen.
    float currentScale() const;
    RectTransform& rectTransform() const;
    // Sizes the canvas to the screen and lays out everything under it.
    void layoutRoot();

  private:
    bool registered_ = false;
};

}  // namespace eng
