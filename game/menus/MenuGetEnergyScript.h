#pragma once

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/core/IGetEnergyMiniGame.h"

namespace eng {
class Animator;
class Button;
class Text;
}  // namespace eng

namespace gh {

// The get-energy menu: energy for an unblock level solved (a new level each time: 0 to 25 once,
// then 14 to 25 over and over, kept across restarts) or for a rewarded ad watched to the end.
// Without an advertising service the ad way is shown disabled.
class MenuGetEnergyScript : public eng::Component, public IGetEnergyMiniGame {
  public:
    static constexpr int miniGamesCount = 26;
    static constexpr int miniGamesFirstHardLevel = 14;
    static constexpr const char* levelKey = "CURR_MINI_GAME_ENERGY_IND";
    static constexpr int miniGame = 0;  // `EnergyManager.addEnergyType`
    static constexpr int rewardAd = 1;
    // The first one made registers; the in-game UI manager starts mini games through it.
    static inline eng::Ref<MenuGetEnergyScript> Instance;

    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Text> coinsCountText;
    eng::Ref<eng::GameObject> ImageUnlimitedGO;
    eng::Ref<eng::Text> TextEnergyCountMiniGame;
    eng::Ref<eng::Text> TextEnergyCountRewardAd;
    eng::Ref<eng::Button> rewardAdButton;
    eng::Ref<eng::GameObject> miniGameContainerGO;
    eng::TemplateRef unblockMiniGamePrefab;
    eng::Ref<eng::GameObject> panelGO;
    int currMiniGameInd = 0;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void show();
    void hide();
    void pressedOnMiniGame();
    void pressedOnRewaedAd();
    void pressedBackBtn();
    void ShowGetEnergyMiniGame(const eng::Delegate<>& onComplete);
    // The energy-over panel's way in.
    void ShowGetEnergyMiniGame(std::function<void()> onComplete) override;
    void IncMiniGameInd();
    static int calcNextCurrMiniGameInd(int ind);
    void initTexts();

  private:
    void panelMiniGameComplete();
    void onRewardComplete();
    void refreshCoins();
    void onCoinsChanged(const std::string&, bool) { refreshCoins(); }
    eng::Sequence grantLater(float delay, int addEnergyType);
    bool listening_ = false;
};

}  // namespace gh
