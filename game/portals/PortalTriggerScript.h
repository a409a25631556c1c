#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// The trigger of a jump portal: where the hero lands and, for jumps that keep the hero's
// direction (type 4), the point whose facing the landing is measured against. The type also
// picks the sound: 3 the heavy one, 1 and 2 the common one, 4 none. In content the type is
// "jumpType", as "type" names the component.
class PortalTriggerScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> jumpPositionGO;
    eng::Ref<eng::GameObject> fromJumpPositionGO;
    int type = 1;

    bool wantsFrameCalls() const override { return false; }
    // Bound to a pressable portal's touch target: pressing it jumps as walking into it does,
    // and only while walking in would (its trigger on) and the player has the hero.
    void pressedMe();
    bool pressable() const;
};

}  // namespace gh
