#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/props/BasicSkinComponentNew.h"
#include "game/props/StateValueMove.h"

namespace gh {

// Moves and turns `targetGO` to the pose of its state's entry over the entry's tween time,
// blocking the state (-1) meanwhile so that nobody acts on the object in mid-motion.
class MovePropSkinComponentInPlay : public BasicSkinComponentNew {
  public:
    eng::Ref<eng::GameObject> targetGO;
    bool setTempValue = true;
    std::vector<StateValueMove> stateValue;
    bool isMomentMove = false;

    bool needRotate = false;
    eng::Quat startRotation{1, 0, 0, 0};
    eng::Quat targetRotation{1, 0, 0, 0};
    float startTimeRot = 0;
    float speedRotate = 0;  // degrees per second

    bool needMove = false;
    eng::Vec3 startPosition{0.0f};
    eng::Vec3 targetPosition{0.0f};
    float startTimePos = 0;
    float speedMove = 0;  // units per second
    float journeyLength = 0;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void changeStateFunction(const std::string& name, bool isHeroMadeEvent);

  private:
    void listen(bool on);
    eng::Sequence applyAtEndOfFrame(bool isHeroMadeEvent);
    eng::Sequence restoreStateAfter(float seconds);
    void apply(const StateValueMove& e, bool isHeroMadeEvent);
    bool listening_ = false;
};

}  // namespace gh
