#pragma once

#include "engine/core/System.h"

namespace eng {

// Commits the preference store at the end of every frame.
class PrefsSystem : public System {
  public:
    int order() const override { return 1000; }
    void endFrame() override;
};

}  // namespace eng
