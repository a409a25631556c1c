/*
 * Run-time side of a show/hide prop: the authoring component fills in the public settings, start()
 * applies the current state, and events drive it afterwards.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/props/BasicSkinComponentNew.h"
#include "game/props/StateValue.h"

namespace gh {

// Shows or hides `targetGO` by the value of its state, after the entry's delay.
class ActivePropSkinComponentInPlay : public BasicSkinComponentNew {
  public:
    std::vector<StateValue> stateValue;
    eng::Ref<eng::GameObject> targetGO;
    // True only during the call made by start(); it selects the silent, immediate switch.
    bool isOnStart = false;
    bool inWaitActionDelrayCorooutine = false;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }

    void changeStateFunction(const std::string& name, bool isHeroMadeEvent);

  private:
    void listen(bool on);
    void setTarget(bool active);
    eng::Sequence switchAtEndOfFrame(StateValue entry);
    eng::Sequence switchAfterDelay(bool active, float delay);
    // Holds the delayed switch only, so that a newer delayed one can stop it.
    eng::SequenceHandle waitingSwitch_;
    bool listening_ = false;
};

}  // namespace gh
