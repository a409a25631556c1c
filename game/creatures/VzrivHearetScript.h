#pragma once

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/time/Sequence.h"

namespace gh {

// An explosion: it shows, then takes itself away after 1.5 seconds.
class VzrivHearetScript : public eng::Component {
  public:
    static constexpr float lifeSeconds = 1.5f;
    bool wantsFrameCalls() const override { return false; }
    void start() override { startSequence(vanish()); }

  private:
    eng::Sequence vanish() {
        co_await eng::seconds(lifeSeconds);
        eng::destroy(&gameObject());
    }
};

}  // namespace gh
