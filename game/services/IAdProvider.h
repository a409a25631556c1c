#pragma once

#include <functional>
#include <string>

namespace gh {

// What the advertising manager needs of an advertising service: a consent flow and rewarded
// ads with a ready check and three events. The game's own local provider implements it; a
// real network's adapter can implement it later without the manager changing.
class IAdProvider {
  public:
    enum class ConsentStatus { undefined, obtained, denied, notRequired };

    struct Config {
        std::string privacyPolicyUrl;
        bool limitedDataUse = true;  // the "LDU" mediation extra
    };
    struct RewardedEvents {
        std::function<void()> closed;
        std::function<void()> completed;
        std::function<void(const std::string& error)> failedToShow;
    };

    virtual ~IAdProvider() = default;

    // For the log: consent, CCPA and tagged-audience as the service keeps them.
    virtual std::string consentStatusText() const = 0;
    virtual std::string ccpaStatusText() const = 0;
    virtual std::string taggedAudienceText() const = 0;

    // Starts the service; `onConsent` gets the consent flow's result (the flow runs only when
    // the service needs a decision), `onInitialized` runs when the service can show ads.
    virtual void initialize(const Config& config, std::function<void(ConsentStatus)> onConsent,
                            std::function<void()> onInitialized) = 0;
    virtual void setRewardedEvents(RewardedEvents events) = 0;
    virtual bool isRewardedReady() const = 0;
    virtual void showRewarded() = 0;
    virtual void showConsentFlow(const std::string& privacyPolicyUrl,
                                 std::function<void(ConsentStatus)> onComplete) = 0;
};

}  // namespace gh
