#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimProperties.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Math.h"

namespace eng {

// Keyed values over time for the objects under an animator, and events that call bound
// operations at given times. Read from content:
//   {"length": 1, "loop": false,
//    "curves": [{"path": "Door", "property": "rotation", "interpolation": "smooth",
//                "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}],
//    "events": [{"time": 1, "component": "WakeUpAnimScript", "op": "endAnimation"}]}
// Properties: "position", "rotation" (local Euler degrees), "scale", "active", or
// "Component.property" from AnimProperties ("Image.color", "Image.fillAmount").
class AnimationClip {
  public:
    enum class Target { Position, Rotation, Scale, Active, Component };
    enum class Interpolation { Linear, Step, Smooth };
    struct Key {
        float time = 0;
        Vec4 value{0.0f};
    };
    struct Curve {
        std::string path;
        std::string property;  // as written in content; with the path it names the binding
        Target target = Target::Position;
        std::string componentType;
        const AnimProperties::Property* componentProperty = nullptr;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key> keys;  // sorted by time, at least one
        Vec4 sample(float t) const;
    };
    struct Event {
        float time = 0;
        const ComponentType* type = nullptr;
        const OperationInfo* op = nullptr;
        Arg arg;
    };

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<Event> events;  // sorted by time

    // Throws std::runtime_error naming the curve or event and the problem.
    static std::shared_ptr<AnimationClip> fromJson(const Json& j, const std::string& name);
};

}  // namespace eng
