#pragma once

#include <memory>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace gh {

// Blinks between two pictures on its own image, one every `timeToChangeImage` seconds.
class ChangeImageByTimer : public eng::Component {
  public:
    std::vector<eng::Asset<eng::Sprite>> imageAr;
    float timeToChangeImage = 1;
    int currState = 0;

    void start() override;
    void update() override;

  private:
    void next();
    float elapsed_ = 0;
};

}  // namespace gh
