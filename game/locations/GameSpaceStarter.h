#pragma once

#include "engine/core/Component.h"

namespace gh {

// Lets a play scene be started on its own (tests, the console, development): when no game
// space has been started by the main menu, it starts `space` as the menu would, before the
// scene's location script subscribes to the states. Place it right after the managers.
class GameSpaceStarter : public eng::Component {
  public:
    int space = 0;
    void awake() override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
