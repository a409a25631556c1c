#pragma once

namespace gh {

// What an animator prop writes at one value of its state (-1: leave the animator alone).
struct StateValueAnimator {
    int value = 1;
    int animatorState = -1;
    int animatorStateOnStart = -1;
    float animationDelay = 0;
    bool needDelayOnStart = false;
    int sound = 0;
};

}  // namespace gh
