#pragma once

#include "engine/core/Component.h"

namespace gh {

// Writes the frames per second into its own text every third frame.
class fpsScript : public eng::Component {
  public:
    void update() override;

  private:
    int frame_ = 0;
};

}  // namespace gh
