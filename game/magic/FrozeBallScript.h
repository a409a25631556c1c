#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody;
}

namespace gh {

// The freezing ball: one push forward, gone shortly after its first contact or after its
// lifetime. What it hits decides by the tag "magicFroze" what happens to it.
class FrozeBallScript : public eng::Component {
  public:
    static constexpr float lifeTime = 10;
    static constexpr float destroyDelay = 0.1f;

    eng::Ref<eng::Rigidbody> rb;
    float startTime = 0;

    void start() override;
    void update() override;
    void onCollisionEnter(const eng::Collision& c) override;

  private:
    eng::Sequence destroyLater();
    bool hit_ = false;
};

}  // namespace gh
