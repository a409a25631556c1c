#pragma once

#include <functional>

namespace gh {

// What the energy-over panel, the magic boosts and the get-energy menu need of the advertising
// manager; it attaches itself through Seam<IAds>. Until it exists, a caller shows its ad button
// disabled rather than offering a way that cannot pay out.
class IAds {
  public:
    static constexpr const char* seamName = "advertising";
    virtual ~IAds() = default;
    // `showReward_Coins`: `onRewardAdComplete` runs once on the main thread, only when the
    // rewarded ad ran to its end.
    virtual void showReward_Coins(std::function<void()> onRewardAdComplete) = 0;
    virtual void OnPressedConsennt() = 0;
};

}  // namespace gh
