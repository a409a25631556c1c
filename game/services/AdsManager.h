#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IAds.h"
#include "game/services/IAdProvider.h"

namespace gh {

// The game's one gateway to advertising: sets the service up with its consent flow, shows
// rewarded ads on request and pays the requester when one ran to its end, with the loading
// overlay before and the game silenced during it. The service's callbacks only raise flags;
// sound, analytics and the reward follow in the next frame.
class AdsManager : public eng::Component, public IAds {
  public:
    static inline eng::Ref<AdsManager> Instance;
    static inline bool isConsentObtained = true;
    static constexpr int noAdTextRow = 44;
    static constexpr float loadingOverlaySeconds = 0.8f;

    // Whether the consent form opens at start-up (in the main menu, while no answer is kept).
    // The local service shares nothing with anyone, so it waits for the info menu's button;
    // a real network's adapter asks at start-up.
    bool askConsentOnStart = false;
    std::string consentSceneName = "sceneMain";

    bool isInitAds = false;
    bool closedReward = false;
    bool completeReward = false;
    bool failShowReward = false;
    std::function<void()> onRewardAdCompleteAction;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void initAds();
    void showReward_Coins(std::function<void()> onRewardAdComplete) override;
    void OnPressedConsennt() override;

    // The service, once initialisation completed (the local one unless another is given).
    IAdProvider* manager() const { return manager_; }
    // Another service for the next initialisation (tests, a real network's adapter).
    void useProvider(std::unique_ptr<IAdProvider> p);

  private:
    static void LogSimple(const std::string& eventName);
    void showNoAdMessage();
    eng::Sequence rewardedSequence();

    std::unique_ptr<IAdProvider> provider_;
    IAdProvider* manager_ = nullptr;
    bool initialising_ = false;
    bool original_ = false;
};

}  // namespace gh
