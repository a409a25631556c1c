#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/creatures/NevidimkaZone1Script.h"

namespace gh {

// The invisible one's body collider: the freezing ball freezes it. What else bumps into it
// goes to the log, for finding out what the player threw at a thing they cannot see.
class NevidimkaZone1HitMagicColliderScript : public eng::Component {
  public:
    eng::Ref<NevidimkaZone1Script> generalScript;

    bool wantsFrameCalls() const override { return false; }
    void onCollisionEnter(const eng::Collision& c) override;
    void onTriggerEnter(eng::Collider& other) override;

  private:
    void hit(const eng::GameObject& other);
};

}  // namespace gh
