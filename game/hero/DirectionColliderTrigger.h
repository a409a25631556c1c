#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

class DirectionCollider;

// One volume of a pass detector: tells its detector when the hero enters or leaves it.
class DirectionColliderTrigger : public eng::Component {
  public:
    eng::Ref<DirectionCollider> masterScript;
    int trigInd = 0;  // 0 centre, 1 side one, 2 side two

    bool wantsFrameCalls() const override { return false; }
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};

}  // namespace gh
