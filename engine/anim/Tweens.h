#pragma once

#include <functional>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

// Named tweens of 3-vectors in game time. Each frame (after the components' update) a running
// tween calls onStep with its eased value; the last step gives exactly `to`, then onComplete
// runs. Starting a tween under a running name replaces it; a tween whose target object has
// been destroyed stops without further calls. Errors thrown by the callbacks are swallowed,
// so a step applied to something already gone cannot break the frame.
class Tweens {
  public:
    using StepFn = std::function<void(const Vec3&)>;
    using DoneFn = std::function<void()>;

    static void start(const std::string& name, Ref<Object> target, const Vec3& from, const Vec3& to,
                      float seconds, Ease ease, StepFn onStep, DoneFn onComplete = {});
    static void cancel(const std::string& name);
    static bool isRunning(const std::string& name);
    static void cancelAll();

    // The eased fraction at progress p (0..1).
    static float ease(Ease e, float p);
};

}  // namespace eng
