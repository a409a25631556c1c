#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/energy/EnergyManager.h"

namespace eng {
class Animator;
class Text;
class Button;
}  // namespace eng

namespace gh {

// The energy-over panel: shown when the hero died for lack of energy, it offers the ways back
// (a free continue, the refill mini-game, a rewarded ad), one per showing. It also shows the
// short notice after a scripted attack the hero survived.
class PanelDamageScript : public eng::Component {
  public:
    static constexpr float noticeSeconds = 4;

    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Text> TextEnergyCountMiniGame, TextEnergyCountRewardAd;
    // The two ways that need a service; shown disabled while it is not there.
    eng::Ref<eng::Button> miniGameBtn, rewardAdBtn;
    bool mayPress = true;

    void awake() override;
    bool wantsFrameCalls() const override { return false; }

    void showDamageOnEnergyOver();
    void showDamageOnEnergyOverStartGame();
    void showDamageOnEnergyNOT_Over();
    void PressedContinueGame();
    void pressedOnMiniGame();
    void pressedOnRewaedAd();
    void playDamageSound();

    // Whether the panel is up offering refills (console, tests).
    bool isShownEnergyOver() const { return shownOver_; }

  private:
    void showOver(int intPar);
    void setIntPar(int v);
    void refreshServiceButtons();
    eng::Sequence addEnergyAndContinue(EnergyManager::addEnergyType type, float delay);
    eng::Sequence hideNoticeLater();
    eng::SequenceHandle notice_;
    bool shownOver_ = false;
};

}  // namespace gh
