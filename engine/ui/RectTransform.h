#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

// The layout of an interface element inside its parent's rect, beside the object's Transform.
// Anchors (fractions of the parent rect), pivot (a fraction of the element's own rect), size
// delta and anchored position follow the usual conventions; the layout writes the Transform's
// local position (x and y, in the parent's units), so the Transform's world position of an
// element under a screen canvas is its pivot in screen pixels. Rotation and scale stay the
// Transform's own. Code that moves the Transform directly moves the anchored position with it,
// and a Transform placed before the element first lays out (instantiated at a position) keeps
// its place.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    bool wantsFrameCalls() const override { return false; }
    void awake() override;
    void onEnable() override;

    // The element's rect in its own local units, around its pivot.
    Rect rect() const;
    Vec2 size() const { return size_; }

    void setAnchoredPosition(Vec2 p);
    void setSizeDelta(Vec2 s);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p);
    // Sets the size along x (0) or y (1) keeping the anchors.
    void setSize(int axis, float size);

    // Lays out this element and everything under it against its parent now.
    void layout();
    // Screen pixels to this element's local units (the point where the screen ray meets the
    // element's plane); empty when the element is seen edge-on.
    std::optional<Vec2> screenToLocal(Vec2 screen) const;
    bool containsScreenPoint(Vec2 screen) const;
    Vec2 localToScreen(Vec2 local) const;

    // Used by the canvas and the layout pass.
    void layoutIn(Vec2 parentSize, Vec2 parentPivot);
    void setRootRect(Vec2 size);
    void layoutChildren();
    static RectTransform* parentRect(const Transform& t);

  private:
    struct Inputs {
        Vec2 parentSize{0.0f}, parentPivot{0.0f}, anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f},
            anchoredPosition{0.0f}, sizeDelta{0.0f}, localPosition{0.0f};
        bool operator==(const Inputs&) const = default;
    };
    Inputs inputs_;
    Vec2 size_{100.0f, 100.0f};
    Vec2 written_{0.0f};
    bool hasWritten_ = false;
};

}  // namespace eng
