#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

class HeroMoveController;

// Plays the hero's steps from the step events of the walking animation: the sound of the
// floor under the hero, or the mouse's patter in mouse form.
class HeroGoAnimatorScript : public eng::Component {
  public:
    static constexpr float stepVolume = 0.15f;

    eng::Ref<HeroMoveController> heroMoveCobtrollerComp;
    int floorType = 0;
    bool isMouse = false;
    std::vector<int> soundsAr0{141, 142, 143, 144};
    std::vector<int> soundsAr1{15, 16, 17, 18};
    std::vector<int> soundsAr2{2, 3, 4, 5};
    std::vector<int> soundsAr3{6, 7, 8, 9};
    std::vector<int> soundsArMouse{327, 328, 329, 330, 331, 332};

    void start() override;
    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }

    void playStepSound();
    void gameControlTypeChanged(const std::string& name, bool isHeroMadeEvent);

    // The step sounds of a floor type; any other type gives the plain floor's.
    const std::vector<int>& soundsOfFloor(int type) const;
};

}  // namespace gh
