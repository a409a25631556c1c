/*
 * Finds the upright screen box around an element's rect by projecting its four corners and keeping
 * their extremes.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace eng {

Rect RectMask::screenRect() const {
    const auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return {};
    const Rect r = rt->rect();
    const Vec2 corners[4] = {rt->localToScreen(r.min), rt->localToScreen({r.max.x, r.min.y}),
                             rt->localToScreen(r.max), rt->localToScreen({r.min.x, r.max.y})};
    // Starting from a corner, not a default Rect, keeps the screen origin out of the box.
    Rect out{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        out.min = glm::min(out.min, c);
        out.max = glm::max(out.max, c);
    }
    return out;
}

}  // namespace eng
