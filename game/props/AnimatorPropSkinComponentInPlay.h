/*
 * Run-time side of an animator prop, filled in by its authoring component and then driven by the
 * events of its state. Delayed writes run as sequences with their own copies of the values.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/props/BasicSkinComponentNew.h"
#include "game/props/StateValueAnimator.h"

namespace gh {

// Writes the value of its state's entry to an integer parameter of `targetGO`'s animator.
class AnimatorPropSkinComponentInPlay : public BasicSkinComponentNew {
  public:
    std::vector<StateValueAnimator> stateValue;
    // Must name an integer parameter, since it is set with setInteger().
    std::string animatorParameterName = "intPar";
    eng::Ref<eng::GameObject> targetGO;
    // Set only while start() applies the loaded state.
    bool isOnStart = false;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }

    void changeStateFunction(const std::string& name, bool isHeroMadeEvent);

  private:
    void listen(bool on);
    void write(int value);
    eng::Sequence writeAfterDelay(int value, float delay, int sound, bool isHeroMadeEvent);
    // Whether the listener is registered now; listen() compares against it to avoid registering
    // twice.
    bool listening_ = false;
};

}  // namespace gh
