#pragma once

#include "engine/core/Component.h"

namespace gh {

// The click of a UI button: every click plays sound `soundInd`. A transparent button keeps
// its image clickable and invisible.
class UIButtonSound : public eng::Component {
  public:
    static constexpr int defaultClick = 127;
    int soundInd = defaultClick;
    bool needTransparent = true;

    void start() override;
    bool wantsFrameCalls() const override { return false; }
    void playClick();
};

}  // namespace gh
