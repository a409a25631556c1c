#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

// The state machine an Animator runs: parameters, states with clips, and transitions chosen by
// parameter conditions. Read from content:
//   {"parameters": [{"name": "intPar", "type": "int"}],
//    "defaultState": "hidden",
//    "states": [{"name": "shown", "clip": {...} or "Animators/clips/panelShow",
//                "speed": 1, "speedParameter": "speedPar"}],
//    "anyState": [{"to": "shown", "conditions": [{"parameter": "intPar", "mode": "equals",
//                  "value": 1}]}],
//    "transitions": [{"from": "shown", "to": "idle", "exitTime": 1}]}
class AnimatorController {
  public:
    enum class ParamType { Int, Float, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Int;
        float defaultValue = 0;
    };
    enum class Mode { Equals, NotEqual, Greater, Less, If, IfNot, Trigger };
    struct Condition {
        int parameter = 0;
        Mode mode = Mode::Equals;
        float value = 0;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;  // normalized time of the source state
        float duration = 0;  // cross-fade seconds
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be empty: the state animates nothing
        float speed = 1;
        int speedParameter = -1;        // a float parameter multiplying the speed
        std::vector<int> curveBinding;  // per clip curve: index into bindings
        std::vector<Transition> transitions;
    };
    // One animated value (object path + property) shared by every state that drives it.
    struct Binding {
        std::string path;
        const AnimationClip::Curve* curve = nullptr;  // the first curve naming it
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> anyState;
    std::vector<Binding> bindings;
    int defaultState = 0;

    int parameterIndex(const std::string& n) const;
    int stateIndex(const std::string& n) const;

    // Throws std::runtime_error naming the state, transition or parameter at fault.
    static std::shared_ptr<AnimatorController> fromJson(const Json& j, const std::string& name);

  private:
    std::unordered_map<std::string, int> paramIndex_;
    std::unordered_map<std::string, int> stateIndex_;
};

}  // namespace eng
