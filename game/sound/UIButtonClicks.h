#pragma once

#include "engine/core/Component.h"

namespace gh {

// Gives every UI button of the game its click: a button without a UIButtonSound of its own
// plays sound `soundInd` when pressed. Lives with the managers that outlive scene loads.
class UIButtonClicks : public eng::Component {
  public:
    int soundInd = 127;

    void awake() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

  private:
    bool installed_ = false;
};

}  // namespace gh
