#include "engine/render/UiDrawList.h"

namespace eng {

void UiDrawList::addTriangles(const Texture* texture, const UiVertex* v, std::size_t count) {
    if (count == 0) return;
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0});
    vertices_.insert(vertices_.end(), v, v + count);
    batches_.back().count += count;
}

void UiDrawList::addRect(const Texture* texture, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
                         Color color) {
    const UiVertex q[6] = {
        {{p0.x, p0.y}, {uv0.x, uv0.y}, color}, {{p1.x, p0.y}, {uv1.x, uv0.y}, color},
        {{p1.x, p1.y}, {uv1.x, uv1.y}, color}, {{p0.x, p0.y}, {uv0.x, uv0.y}, color},
        {{p1.x, p1.y}, {uv1.x, uv1.y}, color}, {{p0.x, p1.y}, {uv0.x, uv1.y}, color}};
    addTriangles(texture, q, 6);
}

void UiDrawList::clear() {
    vertices_.clear();
    batches_.clear();
}

}  // namespace eng

namespace eng {

UiDrawList& UiDrawList::frame() {
    static UiDrawList list;
    return list;
}

}  // namespace eng
