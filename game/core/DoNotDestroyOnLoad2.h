#pragma once

#include "engine/core/Component.h"

namespace gh {

// Keeps exactly one manager object alive across scene loads: a later copy (brought in by the
// main menu scene on every visit) removes itself before its other components wake.
class DoNotDestroyOnLoad2 : public eng::Component {
  public:
    static inline bool created = false;
    void awake() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

  private:
    bool original_ = false;
};

}  // namespace gh
