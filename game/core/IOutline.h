#pragma once

#include <functional>

namespace eng {
class GameObject;
}

namespace gh {

// The outline that lights up an object while the crosshair rests on its touch target. The
// outline component lives with the control HUD; it sets `addTo` when its types are
// registered, and until then touch targets have no outlines.
class IOutline {
  public:
    virtual ~IOutline() = default;
    virtual void startOutlene() = 0;
    virtual void endOutLine() = 0;

    // Adds an outline component to an object and returns it.
    static inline std::function<IOutline*(eng::GameObject&)> addTo;
};

}  // namespace gh
