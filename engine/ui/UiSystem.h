#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/System.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;
class Graphic;
class Transform;
class UiDrawList;

// The interface's frame work: before the components' update it delivers this frame's pointer
// events to the layout last drawn; after their late update it lays out what is shown and fills
// the frame's UiDrawList, canvas by canvas in sorting order, each in hierarchy order. Headless runs
// do the same; nothing then draws the list.
class UiSystem : public System {
  public:
    UiSystem();
    int order() const override { return 500; }
    void preUpdate() override;
    void lateUpdate() override;
    void onSceneUnloaded(Scene&) override;

    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);
    // Enabled root canvases in drawing order.
    std::vector<Canvas*> rootCanvases() const;

    void layoutAll();
    void draw(UiDrawList& list);
    // Graphics that take pointer events, bottom first.
    void collectTargets(std::vector<Graphic*>& out) const;
    EventSystem& eventSystem() { return *events_; }

  private:
    template <class Visit>
    void walk(Transform& t, float alpha, bool raycastable, const std::optional<Rect>& clip,
              Visit& visit) const;
    std::vector<Canvas*> canvases_;
    std::unique_ptr<EventSystem> events_;
    std::vector<Touch> touches_;
    Vec2 laidOutFor_{0.0f};
};

}  // namespace eng
