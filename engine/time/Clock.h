#pragma once

#include <cstdint>

namespace eng {

// The engine's frame and physics-step clock. One per World.
struct Clock {
    double time = 0;          // game seconds (scaled)
    double unscaledTime = 0;  // game seconds ignoring the time scale
    double realtime = 0;      // real seconds since start-up (simulated in headless runs)
    double fixedTime = 0;     // game time of the last physics step
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.25f;  // longer frames are cut, so catch-up is capped
    std::uint64_t frameCount = 0;
    std::uint64_t physicsStepCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

// Static view of the current World's clock, as game code reads it.
struct Time {
    static float deltaTime();  // the physics step length inside physics steps
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float s);
    static std::uint64_t frameCount();
};

}  // namespace eng
