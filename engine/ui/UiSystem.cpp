/*
 * Runs the interface once a frame around the components' updates. preUpdate passes the current
 * touches to the event system, and lateUpdate lays out the canvases and refills the draw list.
 * Drawing and target collection share walk, so both see the same order, masks and groups; they
 * differ only in the visitor they hand it.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace eng {

UiSystem::UiSystem() : events_(std::make_unique<EventSystem>(*this)) {}

void UiSystem::addCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::removeCanvas(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->isRootCanvas() && c->isActiveAndEnabled()) out.push_back(c);
    // Equal sorting orders fall back to creation order, so the result does not depend on the order
    // in which canvases were added.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

void UiSystem::layoutAll() {
    // Remembered so that preUpdate can tell when the screen size has changed since this layout.
    laidOutFor_ = Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) c->layoutRoot();
}

// Visits an object's graphics before its children, so children are drawn on top. alpha and
// raycastable are passed by value: a group changes them for its own object and everything below,
// not for its siblings.
template <class Visit>
void UiSystem::walk(Transform& t, float alpha, bool raycastable, const std::optional<Rect>& clip,
                    Visit& visit) const {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    std::optional<Rect> inner = clip;
    // Groups and masks are gathered in a pass of their own, so they apply to the object's graphics
    // whatever the order of its components.
    for (const auto& c : go.components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
            alpha *= g->alpha;
            raycastable = raycastable && g->blocksRaycasts;
        } else if (auto* m = dynamic_cast<RectMask*>(c.get()); m && m->enabled()) {
            const Rect r = m->screenRect();
            // Masks intersect: 0 to 100 with 50 to 150 leaves 50 to 100. Disjoint masks give a
            // negative size, which the check below catches.
            inner = inner ? Rect{glm::max(inner->min, r.min), glm::min(inner->max, r.max)} : r;
        }
    }
    // Nothing under an empty mask is drawn or hit.
    if (inner && (inner->width() <= 0 || inner->height() <= 0)) return;
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
            visit(*g, alpha, raycastable, inner);
    for (Transform* child : t.children()) walk(*child, alpha, raycastable, inner, visit);
}

void UiSystem::draw(UiDrawList& list) {
    auto visit = [&list](Graphic& g, float alpha, bool, const std::optional<Rect>& clip) {
        // Skips only the drawing; collectTargets ignores alpha, so a fully transparent graphic can
        // still take pointer events.
        if (alpha <= 0) return;
        list.setClip(clip ? std::optional<Vec4>(Vec4(clip->min, clip->max)) : std::nullopt);
        g.populate(list, alpha);
    };
    for (Canvas* c : rootCanvases()) walk(c->transform(), 1.0f, true, std::nullopt, visit);
    // Removes the clip that the last graphic may have left set.
    list.setClip(std::nullopt);
}

void UiSystem::collectTargets(std::vector<Graphic*>& out) const {
    auto visit = [&out](Graphic& g, float, bool raycastable, const std::optional<Rect>& clip) {
        // Refreshed for each graphic visited, even one that is not a raycast target.
        g.setClip(clip);
        if (raycastable && g.raycastTarget) out.push_back(&g);
    };
    for (Canvas* c : rootCanvases()) walk(c->transform(), 1.0f, true, std::nullopt, visit);
}

// One layout a frame, before drawing: this frame's presses land on what the player saw. Only
// a changed screen lays out again first.
void UiSystem::preUpdate() {
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (screen != laidOutFor_) layoutAll();
    touches_.clear();
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) touches_.push_back(Input::getTouch(i));
    events_->process(touches_);
}

void UiSystem::lateUpdate() {
    // Layout comes first because both the mask rects and the glyph quads depend on it.
    layoutAll();
    UiDrawList& list = UiDrawList::frame();
    // Without a renderer nobody clears the list; the interface is its only writer.
    list.clear();
    draw(list);
}

void UiSystem::onSceneUnloaded(Scene&) {
    events_->cancelAll();
}

}  // namespace eng
