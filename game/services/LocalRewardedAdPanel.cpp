/*
 * Plays a timed promotion while game time stands still. awake stops the clock, update advances t_
 * and chooses between early close, reward and final close, and animate derives the whole picture
 * from t_. closed_ is shared by close and onDestroy, so the time scale is restored and onClosed
 * called just once.
 */
#include "game/services/LocalRewardedAdPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gh {

namespace {
constexpr const char* taglines[] = {"☾", "☾ ✦", "☾ ✦ ☠"};
}

void LocalRewardedAdPanel::awake() {
    // Must be read before the scale is set to 0, or closing would leave the game paused.
    timeScaleBefore_ = eng::Time::timeScale();
    eng::Time::setTimeScale(0);
    animate();
}

void LocalRewardedAdPanel::update() {
    if (closed_) return;
    // The scaled delta would be 0 during the pause, so the countdown needs unscaled time.
    t_ += eng::Time::unscaledDeltaTime();
    if (!rewarded_ && closeEarlyAfter >= 0 && t_ >= closeEarlyAfter) {
        close();
        return;
    }
    if (!rewarded_ && t_ >= adDuration) {
        rewarded_ = true;
        if (onCompleted) onCompleted();
    }
    // With the defaults the panel closes itself at 6 + 2.5 = 8.5 seconds.
    if (rewarded_ && t_ >= adDuration + closeAfterReward) {
        close();
        return;
    }
    animate();
}

// The promotion: the title rises out of the dark, a door glows open and an eye blinks in it.
void LocalRewardedAdPanel::animate() {
    const float fadeIn = std::min(1.0f, t_ / 1.2f);
    if (eng::Text* title = titleText.get()) title->color.a = fadeIn;
    if (eng::Image* door = doorImage.get()) {
        // The glow swings between 0.10 and 0.60.
        const float glow = 0.35f + 0.25f * std::sin(t_ * 2.1f);
        door->color = {0.55f * glow + 0.1f, 0.32f * glow, 0.12f * glow, fadeIn};
    }
    if (eng::Image* eye = eyeImage.get()) {
        // The eye opens after the door and blinks now and then, pupil and all.
        const float open = std::clamp((t_ - 0.8f) / 0.6f, 0.0f, 1.0f);
        // The eye dims for the last 0.2 seconds of each 2.4-second cycle.
        const float blink = std::fmod(t_, 2.4f) > 2.2f ? 0.1f : 1.0f;
        if (auto* g = eye->getComponent<eng::CanvasGroup>()) g->alpha = open * blink;
    }
    if (eng::Text* line = taglineText.get()) {
        // At 6 seconds each tagline lasts 2; the cap holds the last one after the reward, and the
        // 0.1 floor avoids dividing by zero.
        const int k = std::min(2, static_cast<int>(t_ / std::max(0.1f, adDuration / 3)));
        line->text = taglines[k];
    }
    if (eng::Text* count = countdownText.get()) {
        // Rounded up, so 0.8 seconds left still shows 1.
        const int left = static_cast<int>(std::ceil(std::max(0.0f, adDuration - t_)));
        count->text = rewarded_ ? "✓" : std::to_string(left);
    }
}

void LocalRewardedAdPanel::pressedClose() {
    close();
}

void LocalRewardedAdPanel::close() {
    if (closed_) return;
    // Set before the callback and destroy, so that onDestroy does not repeat the work.
    closed_ = true;
    eng::Time::setTimeScale(timeScaleBefore_);
    if (onClosed) onClosed();
    eng::World::current().destroy(&gameObject());
}

void LocalRewardedAdPanel::onDestroy() {
    // Covers a panel destroyed from outside without close(): the game must still get its time
    // scale back.
    if (closed_) return;
    closed_ = true;
    eng::Time::setTimeScale(timeScaleBefore_);
    if (onClosed) onClosed();
}

}  // namespace gh
