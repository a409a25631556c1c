#pragma once

#include "engine/core/Component.h"

namespace gh {

// An authoring aid: a stand-in placed where a hint camera should look from while frames are
// being authored. It removes its whole object on the first frame, so nothing of it is left in
// play.
class HintTestScript : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    void start() override;
};

}  // namespace gh
