/*
 * Places an interface element's rectangle on screen for drawing and tests screen points against
 * it. A hit test brings the point back into the element's local units, so it follows the element's
 * turn and scale. Drawing goes the other way, sending local corners through the caller's matrix
 * into the draw list.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Graphic::awake() {
    (void)rectTransform();
}

RectTransform& Graphic::rectTransform() const {
    // The found or newly added component is kept in rect_, so later calls skip the lookup.
    if (RectTransform* r = rect_.get()) return *r;
    RectTransform* r = gameObject().getComponent<RectTransform>();
    if (!r) r = gameObject().addComponent<RectTransform>();
    rect_.reset(r);
    return *r;
}

bool Graphic::raycast(Vec2 screen) const {
    const RectTransform& rt = rectTransform();
    if (!raycastEllipse) return rt.containsScreenPoint(screen);
    const auto p = rt.screenToLocal(screen);
    if (!p) return false;
    const Rect r = rt.rect();
    const Vec2 half = r.size() * 0.5f;
    // An empty rect takes no hits, and the division below needs both halves above zero.
    if (half.x <= 0 || half.y <= 0) return false;
    // Scaled so the ellipse becomes a unit circle: a box corner gives (1, 1), whose dot product of
    // 2 misses.
    const Vec2 d = (*p - r.center()) / half;
    return glm::dot(d, d) <= 1.0f;
}

Color Graphic::finalColor(float alpha) const {
    Color c = color * tint_;
    c.w *= alpha;
    return c;
}

void Graphic::addQuad(UiDrawList& list, const Texture* texture, const Mat4& m, Vec2 p0, Vec2 p1,
                      Vec2 uv0, Vec2 uv1, const Color& color) {
    // GLM indexes by column, so these terms mix x and y; a turned element needs its four corners
    // transformed separately.
    const bool axisAligned = m[0][1] == 0 && m[1][0] == 0;
    if (axisAligned) {
        const Vec2 a(m * Vec4(p0, 0, 1));
        const Vec2 b(m * Vec4(p1, 0, 1));
        list.addRect(texture, a, b, uv0, uv1, color);
        return;
    }
    const Vec2 q0(m * Vec4(p0.x, p0.y, 0, 1)), q1(m * Vec4(p1.x, p0.y, 0, 1));
    const Vec2 q2(m * Vec4(p1.x, p1.y, 0, 1)), q3(m * Vec4(p0.x, p1.y, 0, 1));
    const UiVertex v[6] = {{q0, uv0, color}, {q1, {uv1.x, uv0.y}, color},
                           {q2, uv1, color}, {q0, uv0, color},
                           {q2, uv1, color}, {q3, {uv0.x, uv1.y}, color}};
    list.addTriangles(texture, v, 6);
}

}  // namespace eng
