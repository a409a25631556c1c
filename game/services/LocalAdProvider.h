#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/services/IAdProvider.h"

namespace eng {
class GameObject;
}

namespace gh {

// The game's own advertising service: the rewarded ad is a short in-game promotion of the game
// with a countdown, the consent form a panel of ours; both are templates under "Services/".
// The game remembers the player's consent decision. For play-testing every branch, the
// provider can be told to have no ad, to fail to show one, or to have it closed early.
class LocalAdProvider : public IAdProvider {
  public:
    enum class Mode { ready, unready, fail, closeEarly };
    static constexpr const char* rewardedPanelPath = "Services/RewardedAdPanel";
    static constexpr const char* consentPanelPath = "Services/ConsentPanel";
    static constexpr const char* keyConsent = "adsConsentStatus";
    // How long a "closed early" ad runs before the player closes it.
    static constexpr float closeEarlyAfter = 1.5f;

    static inline Mode mode = Mode::ready;
    static const char* modeName(Mode m);

    // Whether initialising may ask for consent now (the main menu), when no decision is kept.
    explicit LocalAdProvider(bool mayAskConsent) : mayAskConsent_(mayAskConsent) {}

    std::string consentStatusText() const override;
    std::string ccpaStatusText() const override { return "undefined"; }
    std::string taggedAudienceText() const override { return "notChildren"; }

    void initialize(const Config& config, std::function<void(ConsentStatus)> onConsent,
                    std::function<void()> onInitialized) override;
    void setRewardedEvents(RewardedEvents events) override { events_ = std::move(events); }
    bool isRewardedReady() const override;
    void showRewarded() override;
    void showConsentFlow(const std::string& privacyPolicyUrl,
                         std::function<void(ConsentStatus)> onComplete) override;

    static ConsentStatus savedConsent();
    static void saveConsent(ConsentStatus s);
    bool isShowing() const { return static_cast<bool>(panel_); }
    eng::GameObject* rewardedPanel() const { return panel_.get(); }

  private:
    bool mayAskConsent_;
    RewardedEvents events_;
    eng::Ref<eng::GameObject> panel_;
    eng::Ref<eng::GameObject> consentPanel_;
};

}  // namespace gh
