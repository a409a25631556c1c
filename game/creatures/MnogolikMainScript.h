#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

namespace gh {

// Owns both looks of a hunting creature, the live body and its ice block: restores the one
// its saved state asks for, freezes the body for good and breaks the ice.
class MnogolikMainScript : public eng::Component {
  public:
    // 1 alive, 2 frozen (ice standing), 3 ice broken.
    int actionID = 0;
    eng::Ref<eng::GameObject> Mnogolikiy_ACTIVEGO, MnogolikLed_ACTIVE_BTNGO;
    eng::Ref<eng::Animator> MnogolikLedAnimator;
    eng::Ref<eng::Collider> MnogolikLedCollider;
    int actionIndFroze = -1;
    int actionIndRazbil = -1;
    float mnogolikLedPosx = 0, mnogolikLedPosy = 0, mnogolikLedPosz = 0;
    std::string mnogolikLedPosxKEY, mnogolikLedPosyKEY, mnogolikLedPoszKEY;
    bool isMnogolikZone0 = false;

    static constexpr int keyZone0Door3 = 33;

    void awake() override;
    void start() override { initOnStart(); }
    bool wantsFrameCalls() const override { return false; }

    void initOnStart();
    void mnogolikZamoroz();
    void pressedMnogolikLed();

  private:
    void placeIce(bool useSaved);
    void setIceCollider(bool on);
};

}  // namespace gh
