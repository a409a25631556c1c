/*
 * Sets the fireplace state to 2 when an object tagged magicFroze touches it, whether the contact
 * arrives as a collision or as a trigger entry.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/GameStates.h"
#include "game/creatures/CreatureSupport.h"

namespace gh {

// The fireplace fire of zone 1, which the freezing ball puts out.
class KaminFireZone1 : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    void onCollisionEnter(const eng::Collision& c) override {
        if (c.gameObject) hit(*c.gameObject);
    }
    void onTriggerEnter(eng::Collider& other) override { hit(other.gameObject()); }

  private:
    // The current state is not checked, so a repeated hit simply writes 2 again.
    static void hit(const eng::GameObject& other) {
        if (other.compareTag("magicFroze"))
            creature::setState(st(GameStates::gameStatesSpace0::fireKaminZone1), 2);
    }
};

}  // namespace gh
