#pragma once

#include "engine/core/Math.h"

namespace gh {

// The pose a moving prop takes at one value of its state (world position, Euler degrees).
struct StateValueMove {
    int value = 1;
    eng::Vec3 pos{0.0f};
    eng::Vec3 rot{0.0f};
    bool needMove = false;
    bool needRotate = false;
    float tweenTime = 0;  // 0: the prop does nothing in this value
    bool currState = false;
    int sound = 0;
};

}  // namespace gh
