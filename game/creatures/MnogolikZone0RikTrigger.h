#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/creatures/MnogolikZone0Script.h"

namespace gh {

// The zone 0 guardian's wider volume: it roars at whatever comes in.
class MnogolikZone0RikTrigger : public eng::Component {
  public:
    eng::Ref<MnogolikZone0Script> generalScript;
    bool wantsFrameCalls() const override { return false; }
    void onTriggerEnter(eng::Collider&) override {
        if (MnogolikZone0Script* g = generalScript.get()) g->playSoundRik();
    }
};

}  // namespace gh
