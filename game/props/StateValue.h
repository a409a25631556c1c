#pragma once

namespace gh {

// What a show/hide prop does at one value of its state.
struct StateValue {
    int value = 1;
    bool actState = true;
    int sound = 0;
    float actionDelay = 0;
};

}  // namespace gh
