/*
 * Turns clip JSON into curves and events, and samples curves at a given time. Parsing is strict:
 * unknown keys, wrong types and unknown names throw with the clip and the curve or event in the
 * message, so mistakes surface at load and not during playback. Component properties, component
 * types and operations are resolved to pointers while reading, so they must be registered before a
 * clip is loaded. Sampling relies on what the reader enforces: at least one key, in time order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

namespace {

// Being noreturn, it can end a branch of a value-returning function with no return after it, as
// readValue does.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Gives how many numbers a key's value carries. A Component curve must already have its
// componentProperty set, as it is dereferenced here; position, rotation and scale fall to the
// default of 3.
int widthOf(const AnimationClip::Curve& c) {
    switch (c.target) {
        case AnimationClip::Target::Active:
            return 1;
        case AnimationClip::Target::Component:
            switch (c.componentProperty->kind) {
                case AnimProperties::Kind::Float:
                    return 1;
                case AnimProperties::Kind::Vec3:
                    return 3;
                case AnimProperties::Kind::Color:
                    return 4;
            }
            return 1;
        default:
            return 3;
    }
}

// Packs any kind of value into a Vec4 so that all curves share one key type and one sampling
// routine. The curve's target decides which JSON forms are accepted.
Vec4 readValue(const Json& v, const AnimationClip::Curve& c, const std::string& where) {
    if (c.target == AnimationClip::Target::Active) {
        if (v.is_boolean()) return Vec4(v.get<bool>() ? 1.0f : 0.0f);
        // Numbers work as flags too: 0 is off and anything else, such as 0.5 or -1, is on.
        if (v.is_number()) return Vec4(v.get<float>() != 0 ? 1.0f : 0.0f);
        fail(where, "expected true or false");
    }
    const int width = widthOf(c);
    if (width == 1) {
        if (!v.is_number()) fail(where, "expected a number");
        return Vec4(v.get<float>(), 0, 0, 0);
    }
    // Vectors need exactly three numbers; colours may have three or four.
    if (!v.is_array() || v.size() < 3 || v.size() > 4 || (width == 3 && v.size() != 3))
        fail(where, width == 3 ? "expected [x, y, z]" : "expected [r, g, b] or [r, g, b, a]");
    // The last component starts at 1, so a colour written as [1, 0.5, 0] comes out opaque.
    Vec4 out(0, 0, 0, 1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) fail(where, "expected numbers");
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return out;
}

// Settles the target and its property before the keys, because readValue needs both to know what
// shape each value must have.
AnimationClip::Curve readCurve(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "a curve is {\"path\", \"property\", \"keys\"}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& k = it.key();
        if (k != "path" && k != "property" && k != "keys" && k != "interpolation" && k != "comment")
            fail(where, "unknown curve key \"" + k + "\"");
    }
    AnimationClip::Curve c;
    if (j.contains("path")) {
        if (!j["path"].is_string()) fail(where, "\"path\" must be a string");
        c.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string()) fail(where, "needs a \"property\"");
    c.property = j["property"].get<std::string>();
    const std::string& p = c.property;
    if (p == "position")
        c.target = AnimationClip::Target::Position;
    else if (p == "rotation")
        c.target = AnimationClip::Target::Rotation;
    else if (p == "scale")
        c.target = AnimationClip::Target::Scale;
    else if (p == "active")
        c.target = AnimationClip::Target::Active;
    else {
        // Splits at the first dot only, so the property part may contain dots itself:
        // "MeshRenderer.material._Color" gives the type "MeshRenderer" and the property
        // "material._Color".
        const auto dot = p.find('.');
        if (dot == std::string::npos)
            fail(where, "unknown property \"" + p +
                            "\" (position, rotation, scale, active or Component.property)");
        c.target = AnimationClip::Target::Component;
        c.componentType = p.substr(0, dot);
        c.componentProperty = AnimProperties::find(c.componentType, p.substr(dot + 1));
        if (!c.componentProperty) fail(where, "no animatable property \"" + p + "\"");
    }
    // On/off curves step by default, since a blend between 0 and 1 is neither state. An explicit
    // "interpolation" still overrides this.
    c.interpolation = c.target == AnimationClip::Target::Active
                          ? AnimationClip::Interpolation::Step
                          : AnimationClip::Interpolation::Linear;
    if (j.contains("interpolation")) {
        const auto& m = j["interpolation"];
        const std::string s = m.is_string() ? m.get<std::string>() : "";
        if (s == "linear")
            c.interpolation = AnimationClip::Interpolation::Linear;
        else if (s == "step")
            c.interpolation = AnimationClip::Interpolation::Step;
        else if (s == "smooth")
            c.interpolation = AnimationClip::Interpolation::Smooth;
        else
            fail(where, "\"interpolation\" is linear, step or smooth");
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        fail(where, "needs a non-empty list of \"keys\" [time, value]");
    for (std::size_t i = 0; i < j["keys"].size(); ++i) {
        const Json& k = j["keys"][i];
        const std::string kw = where + ", key " + std::to_string(i);
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) fail(kw, "a key is [time, value]");
        AnimationClip::Key key;
        key.time = k[0].get<float>();
        if (key.time < 0) fail(kw, "time must not be negative");
        key.value = readValue(k[1], c, kw);
        // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2 s, the curve runs
        // towards the first value at 1 s and takes the second from 1 s on.
        if (!c.keys.empty() && key.time < c.keys.back().time)
            fail(kw, "keys must be in time order");
        c.keys.push_back(key);
    }
    return c;
}

// Looks up the component type and the operation at load, then checks the argument against the kind
// that operation declares. The event keeps pointers to both.
AnimationClip::Event readEvent(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "an event is {\"time\", \"component\", \"op\", \"arg\"}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& k = it.key();
        if (k != "time" && k != "component" && k != "op" && k != "arg" && k != "comment")
            fail(where, "unknown event key \"" + k + "\"");
    }
    AnimationClip::Event e;
    if (!j.contains("time") || !j["time"].is_number()) fail(where, "needs a \"time\"");
    e.time = j["time"].get<float>();
    if (e.time < 0) fail(where, "time must not be negative");
    if (!j.contains("component") || !j["component"].is_string())
        fail(where, "needs the \"component\" whose operation it calls");
    if (!j.contains("op") || !j["op"].is_string()) fail(where, "needs an \"op\"");
    const auto typeName = j["component"].get<std::string>();
    e.type = TypeRegistry::instance().find(typeName);
    if (!e.type) fail(where, "unknown component type \"" + typeName + "\"");
    const auto opName = j["op"].get<std::string>();
    e.op = e.type->op(opName);
    if (!e.op) fail(where, "component " + typeName + " has no operation \"" + opName + "\"");
    // An explicit null counts as no argument.
    const bool hasArg = j.contains("arg") && !j["arg"].is_null();
    const std::string label = typeName + "." + opName;
    // The argument must match the declared kind. An Int operation refuses 2.0, while a Float
    // operation accepts a plain 2.
    switch (e.op->arg) {
        case ArgKind::None:
            if (hasArg) fail(where, "operation " + label + " takes no argument");
            break;
        case ArgKind::Int:
            if (!hasArg || !j["arg"].is_number_integer())
                fail(where, "operation " + label + " needs an integer \"arg\"");
            e.arg = j["arg"].get<int>();
            break;
        case ArgKind::Float:
            if (!hasArg || !j["arg"].is_number())
                fail(where, "operation " + label + " needs a number \"arg\"");
            e.arg = j["arg"].get<float>();
            break;
        case ArgKind::Bool:
            if (!hasArg || !j["arg"].is_boolean())
                fail(where, "operation " + label + " needs true or false as \"arg\"");
            e.arg = j["arg"].get<bool>();
            break;
        case ArgKind::String:
            if (!hasArg || !j["arg"].is_string())
                fail(where, "operation " + label + " needs a string \"arg\"");
            e.arg = j["arg"].get<std::string>();
            break;
        case ArgKind::Object:
            fail(where, "operation " + label + " takes an object, which a clip cannot name");
    }
    return e;
}

}  // namespace

// Needs at least one key. Times outside the keys hold the first or last value; nothing is
// extrapolated, and wrapping a looping clip's time is left to the caller.
Vec4 AnimationClip::Curve::sample(float t) const {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two returns above place t strictly between the first
    // and last key times, so hi has a key before it and is not the end.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Key& k) { return v < k.time; });
    auto lo = hi - 1;
    if (interpolation == Interpolation::Step) return lo->value;
    const float span = hi->time - lo->time;
    float u = span > 0 ? (t - lo->time) / span : 1.0f;
    // Eases in and out, leaving u = 0, 0.5 and 1 unchanged. For a door turning from 0 to 90
    // degrees over 1 s, t = 0.25 gives 22.5 degrees when linear, but u = 0.0625 * 2.5 = 0.15625
    // and about 14 degrees when smooth.
    if (interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
    // Each component is blended on its own, rotation included, so Euler keys from 0 to 360 make a
    // full turn.
    return lo->value + (hi->value - lo->value) * u;
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, const std::string& name) {
    const std::string where = "clip \"" + name + "\"";
    if (!j.is_object()) fail(where, "a clip is {\"length\", \"loop\", \"curves\", \"events\"}");
    // Rejecting unknown keys stops a misspelt one from being silently ignored. "name" and
    // "comment" are accepted but not read; the clip's name comes from the caller.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& k = it.key();
        if (k != "length" && k != "loop" && k != "curves" && k != "events" && k != "comment" &&
            k != "name")
            fail(where, "unknown key \"" + k + "\"");
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) fail(where, "\"loop\" must be true or false");
        clip->loop = j["loop"].get<bool>();
    }
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) fail(where, "\"curves\" must be a list");
        for (std::size_t i = 0; i < j["curves"].size(); ++i)
            clip->curves.push_back(
                readCurve(j["curves"][i], where + ", curve " + std::to_string(i)));
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) fail(where, "\"events\" must be a list");
        for (std::size_t i = 0; i < j["events"].size(); ++i)
            clip->events.push_back(
                readEvent(j["events"][i], where + ", event " + std::to_string(i)));
        // Events, unlike keys, may be written in any order. The stable sort keeps those at the
        // same time in the order they were written.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    // Without an explicit length the clip ends at its latest key or event: curves ending at 1 s
    // and 2 s with an event at 1.5 s give 2 s. With neither curves nor events it is 0.
    float last = 0;
    for (const auto& c : clip->curves) last = std::max(last, c.keys.back().time);
    for (const auto& e : clip->events) last = std::max(last, e.time);
    clip->length = last;
    // An explicit length replaces the derived one. It may be longer than the curves, or shorter
    // than them.
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0)
            fail(where, "\"length\" must be a number of seconds");
        clip->length = j["length"].get<float>();
    }
    // Checked once the final length is known, and it can only fail for an explicit one, as the
    // derived length covers every event. The small margin forgives float rounding for an event
    // placed right at the end.
    for (const auto& e : clip->events)
        if (e.time > clip->length + 1e-6f)
            fail(where, "an event at " + std::to_string(e.time) + " s lies after the clip's end");
    return clip;
}

}  // namespace eng
