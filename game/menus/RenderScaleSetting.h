#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// The settings menu's 3D resolution: the share of the window's pixels the 3D view is drawn
// with (100, 75 or 50 %), or "auto", which lets the dynamic resolution hold the frame time.
// Each press takes the next choice, applies it at once and saves it; the interface is always
// drawn at full resolution.
class RenderScaleSetting : public eng::Component {
  public:
    static constexpr const char* key = "renderScaleKey";
    static constexpr int kAuto = 0;

    eng::Ref<eng::GameObject> percentTextGO;  // shows "75 %"
    eng::Ref<eng::GameObject> autoTextGO;     // shows the language's "Auto"

    bool wantsFrameCalls() const override { return false; }
    void start() override;
    void pressed();

    // The saved choice (100 when none or an unknown value was saved).
    static int saved();
    // Gives the renderer the choice: a percentage, or kAuto.
    static void apply(int choice);
    static void applySaved() { apply(saved()); }

  private:
    void show();
};

}  // namespace gh
