/*
 * Game code reads time through these static calls, which look up the current World's clock on each
 * call, so a World must be current.
 */
#include "engine/time/Clock.h"

#include "engine/core/World.h"

namespace eng {

namespace {
const Clock& clock() {
    return World::current().clock();
}
}  // namespace

float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return clock().unscaledDeltaTime;
}
float Time::time() {
    // A float loses fine steps as time grows: past 131072 seconds neighbouring values are 1/64
    // second apart. timeAsDouble() keeps them.
    return static_cast<float>(clock().time);
}
double Time::timeAsDouble() {
    return clock().time;
}
float Time::unscaledTime() {
    return static_cast<float>(clock().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(clock().realtime);
}
float Time::fixedDeltaTime() {
    return clock().fixedDeltaTime;
}
float Time::timeScale() {
    return clock().timeScale;
}
void Time::setTimeScale(float s) {
    World::current().clock().timeScale = s < 0 ? 0 : s;
}
std::uint64_t Time::frameCount() {
    return clock().frameCount;
}

}  // namespace eng
