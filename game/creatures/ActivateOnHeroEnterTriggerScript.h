/*
 * Hides its targets at start, then shows them when a collider tagged "hero" enters the volume and
 * hides them when it leaves; other colliders are ignored.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace gh {

// Objects shown only while the hero stands in this volume.
class ActivateOnHeroEnterTriggerScript : public eng::Component {
  public:
    std::vector<eng::Ref<eng::GameObject>> targetGO;

    bool wantsFrameCalls() const override { return false; }
    // Hides the targets whatever state they were set up in.
    void start() override { show(false); }
    void onTriggerEnter(eng::Collider& other) override {
        if (other.gameObject().compareTag("hero")) show(true);
    }
    void onTriggerExit(eng::Collider& other) override {
        if (other.gameObject().compareTag("hero")) show(false);
    }

  private:
    void show(bool on) {
        // Empty references in the list are passed over.
        for (auto& t : targetGO)
            if (eng::GameObject* g = t.get()) g->setActive(on);
    }
};

}  // namespace gh
