#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/props/StateValue.h"

namespace gh {

class Portal;

// Switches a portal pair on and off by the value of a game state, with the entry's sound
// and delay.
class PortalActiveListenerScript : public eng::Component {
  public:
    int actionID = 0;
    std::vector<StateValue> stateValue;
    eng::Ref<Portal> portal1;
    eng::Ref<Portal> portal2;
    bool isOnStart = false;
    bool inWaitActionDelrayCorooutine = false;
    eng::SequenceHandle waitActionDewlayCoroutine;
    eng::Ref<eng::GameObject> targetGO;
    int spaceID = 0;
    std::string gameStateCommentText;

    bool wantsFrameCalls() const override { return false; }
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void changeStateFunction(const std::string& _s, bool isHeroMadeEvent);

  private:
    void listen(bool on);
    void switchPortals(bool state);
    eng::Sequence switchAtEndOfFrame(StateValue entry);
    eng::Sequence waitActionDewlay(bool state, float delay);
    bool listening_ = false;
};

}  // namespace gh
