#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace gh {

// On a waking animation: its last frame calls back whoever started it, then the animation
// object goes away.
class WakeUpAnimScript : public eng::Component {
  public:
    std::function<void()> CallBack;

    bool wantsFrameCalls() const override { return false; }
    void initCalBack(std::function<void()> callBack) { CallBack = std::move(callBack); }
    void endAnimation();
};

}  // namespace gh
