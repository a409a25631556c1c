#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/Seam.h"
#include "game/creatures/ICreatureLocation.h"

namespace gh {

// The collider of the white faceless one's dementor in the finale: a freezing hit is the
// location script's to carry out.
class DementorBezlikBelFinal : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    void onCollisionEnter(const eng::Collision& c) override {
        if (c.gameObject) hit(*c.gameObject);
    }
    void onTriggerEnter(eng::Collider& other) override { hit(other.gameObject()); }

  private:
    static void hit(const eng::GameObject& other) {
        if (!other.compareTag("magicFroze")) return;
        if (ICreatureLocation* l = Seam<ICreatureLocation>::get("killdementorBezlikBel"))
            l->killdementorBezlikBel();
    }
};

}  // namespace gh
