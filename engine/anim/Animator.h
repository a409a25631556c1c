#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

// Runs a controller's state machine on its object: named int, float, bool and trigger
// parameters choose the transitions, the current state's clip drives values of the object and
// its children, and clip events call bound operations on the object's components.
// The AnimatorSystem steps every enabled animator once per frame, after the components'
// update. State and parameters are kept while the object is inactive.
class Animator : public Component {
  public:
    Asset<AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;  // keeps playing while the game is paused (time scale 0)

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void onDisable() override;

    void setController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controllerPtr() const { return controller.ptr.get(); }

    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool hasParameter(const std::string& name) const;

    // Jumps to a state at once (no cross-fade).
    void play(const std::string& state, float normalizedTime = 0);
    // play() from its start, for scene bindings (a button that plays a state).
    void playState(const std::string& state) { play(state); }
    const std::string& currentStateName() const;
    bool isInState(const std::string& state) const { return currentStateName() == state; }
    // Time in the current state divided by its clip's length; grows past 1 as it plays on.
    float normalizedTime() const;
    bool isInTransition() const { return inTransition_; }

    // One step of `dt` seconds (the system passes the frame time).
    void advance(float dt);

  private:
    struct Playing {
        int state = -1;
        float time = 0;
        bool fresh = true;  // events at its start time have not fired yet
    };
    struct Bound {
        Ref<GameObject> object;
        Ref<Component> component;
        bool resolved = false;
        bool missing = false;
        bool hasLast = false;
        Vec4 last{0.0f};
    };

    void prepare();
    int param(const std::string& name, AnimatorController::ParamType type, bool forWrite) const;
    bool holds(const AnimatorController::Condition& c) const;
    const AnimatorController::Transition* pickTransition() const;
    void take(const AnimatorController::Transition& t);
    void enter(Playing& p, int state, float time = 0);
    float stateSpeed(int state) const;
    float sampleTime(const Playing& p) const;
    void collectEvents(Playing& p, float from, float to);
    void evaluate();
    void apply(int binding, const Vec4& v);
    Bound& bound(int binding);

    const AnimatorController* prepared_ = nullptr;
    std::vector<float> values_;
    std::vector<Bound> bound_;
    std::vector<Vec4> blend_;
    std::vector<std::uint8_t> blendMask_;
    Playing current_;
    Playing next_;
    bool inTransition_ = false;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    std::vector<const AnimationClip::Event*> events_;
    mutable std::vector<std::string> warned_;
    bool registered_ = false;
};

}  // namespace eng
