#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace eng {

class RectTransform;
class Texture;
class UiDrawList;

// Something an interface element draws (an image, a text). It takes pointer events where it
// is a raycast target: a transparent one still does, which makes invisible buttons possible.
class Graphic : public Component {
  public:
    Color color{1.0f};
    bool raycastTarget = true;
    // Takes pointers only inside the ellipse its rectangle holds (a round stick or button),
    // so the corners of its box stay free for what lies under them.
    bool raycastEllipse = false;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;

    RectTransform& rectTransform() const;
    void setColor(const Color& c) { color = c; }
    // A multiplier owned by selectables (pressed and disabled looks), kept apart from `color`
    // so that game code and animations can set the colour freely.
    void setTint(const Color& c) { tint_ = c; }
    const Color& tint() const { return tint_; }

    // Adds this graphic's triangles; `alpha` is the product of its canvas groups.
    virtual void populate(UiDrawList& list, float alpha) = 0;
    virtual bool raycast(Vec2 screen) const;
    // A raycast that also honours the masks above the graphic (set when targets are gathered).
    bool hitTest(Vec2 screen) const {
        return (!clip_ || clip_->contains(screen)) && raycast(screen);
    }
    void setClip(const std::optional<Rect>& screenClip) { clip_ = screenClip; }

  protected:
    Color finalColor(float alpha) const;
    // A rectangle of local units, placed on screen by the element's transform.
    static void addQuad(UiDrawList& list, const Texture* texture, const Mat4& m, Vec2 p0, Vec2 p1,
                        Vec2 uv0, Vec2 uv1, const Color& color);

  private:
    Color tint_{1.0f};
    std::optional<Rect> clip_;
    mutable Ref<RectTransform> rect_;
};

}  // namespace eng
