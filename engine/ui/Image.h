#pragma once

#include <memory>

#include "engine/content/Asset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

// A picture or a plain colour in an element's rect. With a fill method only a part is drawn:
// `fillAmount` (0..1) of the width, the height or the turn around the centre. Fill origins:
// horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
//
// A sliced image (nine-slice) keeps its picture's borders (left, bottom, right, top, in the
// picture's pixels, one pixel a canvas unit times `pixelsPerUnitMultiplier`) at their size
// and stretches only the middle, so one small picture frames panels and buttons of any size.
class Image : public Graphic {
  public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    enum class Type { Simple, Sliced };
    Type type = Type::Simple;
    Vec4 border{0.0f};
    float pixelsPerUnitMultiplier = 1;

    Asset<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the picture's aspect inside the rect

    void setSprite(std::shared_ptr<const Sprite> s);
    void setTexture(std::shared_ptr<const Texture> t);
    const Texture* texture() const;
    void setFillAmount(float f) { fillAmount = f; }

    void populate(UiDrawList& list, float alpha) override;

  private:
    void sliced(UiDrawList& list, const Mat4& m, const Rect& r, Vec2 uv0, Vec2 uv1,
                const Color& c) const;
    void radial(UiDrawList& list, const Mat4& m, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
                const Color& c) const;
};

}  // namespace eng
