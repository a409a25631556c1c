/*
 * Keeps tweens as separately owned records that start appends, cancel marks as dead, and update
 * advances and finally removes.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/core/System.h"

namespace eng {

// Runs the named tweens of the current world (see Tweens).
class TweenSystem : public System {
  public:
    int order() const override { return 310; }
    void update() override;

    void start(const std::string& name, Ref<Object> target, const Vec3& from, const Vec3& to,
               float seconds, Ease ease, Tweens::StepFn onStep, Tweens::DoneFn onComplete);
    void cancel(const std::string& name);
    bool isRunning(const std::string& name) const;
    void cancelAll();
    std::size_t count() const;

  private:
    struct Tween {
        std::string name;
        Ref<Object> target;
        // Tells a tween that never had a target from one whose target has been destroyed.
        bool hasTarget = false;
        Vec3 from{0.0f}, to{0.0f};
        float duration = 0;
        float elapsed = 0;
        Ease ease = Ease::Linear;
        Tweens::StepFn onStep;
        Tweens::DoneFn onComplete;
        bool dead = false;
    };
    Tween* find(const std::string& name) const;
    // Each record is its own allocation, so a Tween pointer survives the growth of the vector when
    // a callback starts another tween.
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace eng
