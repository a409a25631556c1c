#pragma once

#include "engine/core/Component.h"

namespace gh {

// For a play scene started on its own (no main menu before it): a saved hero position of
// `space` makes it a continued game, its absence a new one. Place it after the managers and
// before the GameSpaceStarter; when the main menu started the space it leaves its choice be.
class ContinueIfHeroSaved : public eng::Component {
  public:
    int space = 0;
    void awake() override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
