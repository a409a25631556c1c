#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace gh {

// The local provider's rewarded ad: a short promotion of the game that counts down; the
// reward is earned only when the countdown runs out. The game behind it is paused. Closing it
// (the button, or being destroyed) reports it closed; it closes itself a moment after the
// reward.
class LocalRewardedAdPanel : public eng::Component {
  public:
    float adDuration = 6;
    float closeAfterReward = 2.5f;
    eng::Ref<eng::Text> countdownText;
    eng::Ref<eng::Text> titleText;
    eng::Ref<eng::Text> taglineText;
    eng::Ref<eng::Image> eyeImage;
    eng::Ref<eng::Image> doorImage;

    // Set by the provider.
    float closeEarlyAfter = -1;  // seconds; below 0 the player watches to the end
    std::function<void()> onCompleted;
    std::function<void()> onClosed;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void pressedClose();
    bool isRewardEarned() const { return rewarded_; }
    float elapsed() const { return t_; }

  private:
    void close();
    void animate();

    float t_ = 0;
    bool rewarded_ = false;
    bool closed_ = false;
    float timeScaleBefore_ = 1;
};

}  // namespace gh
