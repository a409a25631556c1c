/*
 * Builds a controller from JSON and checks it as it goes, so that the animator can use its indices
 * without range checks. Names of parameters and states are turned into list indices while reading,
 * which fixes the order: parameters first, then all state names, then clips and speeds, and
 * transitions last. Curves that drive the same property of the same object are merged into one
 * shared binding. The first mistake found throws an error whose text carries the path to the
 * faulty entry.
 */
#include "engine/anim/AnimatorController.h"

#include <map>
#include <stdexcept>

#include "engine/content/Resources.h"

namespace eng {

namespace {

// Marked as not returning, so the code after a failed check can rely on what was checked.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Rejects keys outside the list, so a misspelled optional key is an error instead of a setting
// silently left at its default. A "comment" key is accepted in every object checked here. Callers
// make sure beforehand that the value is an object.
void checkKeys(const Json& j, std::initializer_list<const char*> allowed,
               const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = it.key() == "comment";
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) fail(where, "unknown key \"" + it.key() + "\"");
    }
}

// Needs the controller's parameters to be complete, as it looks up both the index and the type.
// The type decides which modes are allowed and whether a value is required.
AnimatorController::Condition readCondition(const Json& j, const AnimatorController& c,
                                            const std::string& where) {
    using Mode = AnimatorController::Mode;
    using Type = AnimatorController::ParamType;
    if (!j.is_object()) fail(where, "a condition is {\"parameter\", \"mode\", \"value\"}");
    checkKeys(j, {"parameter", "mode", "value"}, where);
    if (!j.contains("parameter") || !j["parameter"].is_string())
        fail(where, "needs a \"parameter\"");
    const auto pname = j["parameter"].get<std::string>();
    AnimatorController::Condition cond;
    cond.parameter = c.parameterIndex(pname);
    if (cond.parameter < 0) fail(where, "no parameter \"" + pname + "\"");
    const Type type = c.parameters[cond.parameter].type;
    std::string mode;
    if (j.contains("mode")) {
        if (!j["mode"].is_string()) fail(where, "\"mode\" must be a string");
        mode = j["mode"].get<std::string>();
    } else if (type == Type::Trigger) {
        // Triggers and bools have an obvious default test, so the mode may be left out. Numbers
        // have none and must name it.
        mode = "trigger";
    } else if (type == Type::Bool) {
        mode = "if";
    } else {
        fail(where, "needs a \"mode\" (equals, notEqual, greater, less)");
    }
    static const std::map<std::string, Mode> modes = {
        {"equals", Mode::Equals},   {"notEqual", Mode::NotEqual},
        {"greater", Mode::Greater}, {"less", Mode::Less},
        {"if", Mode::If},           {"ifNot", Mode::IfNot},
        {"trigger", Mode::Trigger}};
    auto m = modes.find(mode);
    if (m == modes.end()) fail(where, "unknown mode \"" + mode + "\"");
    cond.mode = m->second;
    // Floats get only greater and less, so no condition depends on two floats being exactly equal.
    // Ints may use all four comparisons. The pairing also matters at run time: only a condition
    // with the trigger mode makes the animator clear its parameter.
    const bool fits =
        (type == Type::Int && (cond.mode == Mode::Equals || cond.mode == Mode::NotEqual ||
                               cond.mode == Mode::Greater || cond.mode == Mode::Less)) ||
        (type == Type::Float && (cond.mode == Mode::Greater || cond.mode == Mode::Less)) ||
        (type == Type::Bool && (cond.mode == Mode::If || cond.mode == Mode::IfNot)) ||
        (type == Type::Trigger && cond.mode == Mode::Trigger);
    if (!fits) fail(where, "mode \"" + mode + "\" does not suit parameter \"" + pname + "\"");
    const bool needsValue = type == Type::Int || type == Type::Float;
    if (needsValue) {
        if (!j.contains("value") || !j["value"].is_number())
            fail(where, "needs a number \"value\"");
        // An int parameter compared with 2.5 could never be equal to it, so fractions are refused
        // here.
        if (type == Type::Int && !j["value"].is_number_integer())
            fail(where, "parameter \"" + pname + "\" is an integer");
        cond.value = j["value"].get<float>();
    } else if (j.contains("value")) {
        // A value here would have no effect, because the animator tests these modes against zero.
        // It is reported rather than ignored.
        fail(where, "a " + mode + " condition takes no \"value\"");
    }
    return cond;
}

// Reads both kinds of transition; every state name must be registered before this runs. One from
// any state has no source and takes no exit time, while one from a named state has no
// self-transition switch.
AnimatorController::Transition readTransition(const Json& j, const AnimatorController& c,
                                              bool fromAny, const std::string& where) {
    if (!j.is_object()) fail(where, "a transition is an object");
    if (fromAny)
        checkKeys(j, {"to", "conditions", "duration", "canTransitionToSelf"}, where);
    else
        checkKeys(j, {"from", "to", "conditions", "exitTime", "duration"}, where);
    AnimatorController::Transition t;
    // Gives the index of the state named under the key, or throws, so the indices stored below
    // always point into the state list.
    auto stateRef = [&](const char* key) {
        if (!j.contains(key) || !j[key].is_string())
            fail(where, std::string("needs \"") + key + "\"");
        const auto n = j[key].get<std::string>();
        const int i = c.stateIndex(n);
        if (i < 0) fail(where, "no state \"" + n + "\"");
        return i;
    };
    t.to = stateRef("to");
    t.from = fromAny ? -1 : stateRef("from");
    if (j.contains("conditions")) {
        if (!j["conditions"].is_array()) fail(where, "\"conditions\" must be a list");
        for (std::size_t i = 0; i < j["conditions"].size(); ++i)
            t.conditions.push_back(
                readCondition(j["conditions"][i], c, where + ", condition " + std::to_string(i)));
    }
    if (j.contains("exitTime")) {
        // Counted in clip lengths, not seconds: 1 means after one full pass, and values above 1
        // are useful for looping clips. Without this key the transition depends on its conditions
        // alone.
        if (!j["exitTime"].is_number() || j["exitTime"].get<float>() < 0)
            fail(where, "\"exitTime\" is a normalized time (0 or more)");
        t.hasExitTime = true;
        t.exitTime = j["exitTime"].get<float>();
    }
    if (j.contains("duration")) {
        // Zero, also the default, switches at once without a fade.
        if (!j["duration"].is_number() || j["duration"].get<float>() < 0)
            fail(where, "\"duration\" is seconds (0 or more)");
        t.duration = j["duration"].get<float>();
    }
    if (j.contains("canTransitionToSelf")) {
        if (!j["canTransitionToSelf"].is_boolean())
            fail(where, "\"canTransitionToSelf\" is a bool");
        t.canTransitionToSelf = j["canTransitionToSelf"].get<bool>();
    }
    // The animator takes an empty condition list as fulfilled. As exit times are refused for
    // any-state transitions, those need at least one condition.
    if (t.conditions.empty() && !t.hasExitTime)
        fail(where, "needs conditions or an exit time, or it would fire every frame");
    return t;
}

}  // namespace

// Gives -1 for an unknown name; callers must test for that before indexing the list.
int AnimatorController::parameterIndex(const std::string& n) const {
    auto it = paramIndex_.find(n);
    return it == paramIndex_.end() ? -1 : it->second;
}

int AnimatorController::stateIndex(const std::string& n) const {
    auto it = stateIndex_.find(n);
    return it == stateIndex_.end() ? -1 : it->second;
}

// Returns a complete controller or throws; a partly built one is released with its shared pointer
// and never reaches the caller.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& j,
                                                                 const std::string& name) {
    const std::string where = "controller \"" + name + "\"";
    if (!j.is_object()) fail(where, "a controller is {\"parameters\", \"states\", ...}");
    checkKeys(j, {"parameters", "states", "defaultState", "anyState", "transitions"}, where);
    auto c = std::make_shared<AnimatorController>();
    c->name = name;

    if (j.contains("parameters")) {
        if (!j["parameters"].is_array()) fail(where, "\"parameters\" must be a list");
        for (std::size_t i = 0; i < j["parameters"].size(); ++i) {
            const Json& p = j["parameters"][i];
            const std::string pw = where + ", parameter " + std::to_string(i);
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
                fail(pw, "a parameter is {\"name\", \"type\", \"default\"}");
            checkKeys(p, {"name", "type", "default"}, pw);
            Parameter par;
            par.name = p["name"].get<std::string>();
            // A parameter without a type is an int.
            const std::string type = p.value("type", std::string("int"));
            if (type == "int")
                par.type = ParamType::Int;
            else if (type == "float")
                par.type = ParamType::Float;
            else if (type == "bool")
                par.type = ParamType::Bool;
            else if (type == "trigger")
                par.type = ParamType::Trigger;
            else
                fail(pw, "type is int, float, bool or trigger");
            if (p.contains("default")) {
                const Json& d = p["default"];
                // Defaults are stored as floats like the values at run time, so true becomes 1 and
                // false 0. A bool or a number is accepted whatever the declared type.
                if (d.is_boolean())
                    par.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                else if (d.is_number())
                    par.defaultValue = d.get<float>();
                else
                    fail(pw, "\"default\" must be a number or a bool");
            }
            if (c->paramIndex_.count(par.name))
                fail(pw, "duplicate parameter \"" + par.name + "\"");
            // Taken before the push, so the stored index is the place the parameter is about to
            // get. The animator's value list follows the same order.
            c->paramIndex_[par.name] = static_cast<int>(c->parameters.size());
            c->parameters.push_back(std::move(par));
        }
    }

    // At least one state is required, as the default state is index 0 unless the content names
    // another.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        fail(where, "needs a non-empty list of \"states\"");
    const Json& states = j["states"];
    // Names first, so transitions may name states further down the list.
    for (std::size_t i = 0; i < states.size(); ++i) {
        const Json& s = states[i];
        const std::string sw = where + ", state " + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            fail(sw, "a state needs a \"name\"");
        const auto n = s["name"].get<std::string>();
        if (c->stateIndex_.count(n)) fail(sw, "duplicate state \"" + n + "\"");
        c->stateIndex_[n] = static_cast<int>(i);
        State st;
        st.name = n;
        c->states.push_back(std::move(st));
    }
    // Maps object path and property to a binding index across all states. If one clip drives a
    // panel's position and scale, they get 0 and 1; a second clip driving just the scale gets 1
    // again. This sharing lets a cross-fade see that two states drive the same value.
    std::map<std::pair<std::string, std::string>, int> bindingOf;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const Json& s = states[i];
        // This reference stays valid because the first loop has already added every state, so the
        // list does not grow here.
        State& st = c->states[i];
        const std::string sw = where + ", state \"" + st.name + "\"";
        checkKeys(s, {"name", "clip", "speed", "speedParameter"}, sw);
        // A null clip is the same as none: the state is valid but drives nothing.
        if (s.contains("clip") && !s["clip"].is_null()) {
            const Json& cl = s["clip"];
            if (cl.is_string()) {
                const auto path = cl.get<std::string>();
                st.clip = Resources::load<AnimationClip>(path);
                if (!st.clip) fail(sw, "no clip \"" + path + "\" (or it could not be read)");
            } else {
                // An inline clip is named after its controller and state, such as "menu/shown" for
                // state "shown" of "menu".
                st.clip = AnimationClip::fromJson(cl, name + "/" + st.name);
            }
        }
        if (s.contains("speed")) {
            if (!s["speed"].is_number()) fail(sw, "\"speed\" must be a number");
            st.speed = s["speed"].get<float>();
        }
        if (s.contains("speedParameter")) {
            const auto pn =
                s["speedParameter"].is_string() ? s["speedParameter"].get<std::string>() : "";
            st.speedParameter = c->parameterIndex(pn);
            // The animator multiplies the state's speed by this value on each step, so it has to
            // be a float parameter that exists.
            if (st.speedParameter < 0 || c->parameters[st.speedParameter].type != ParamType::Float)
                fail(sw, "\"speedParameter\" must name a float parameter");
        }
        if (st.clip) {
            for (const auto& curve : st.clip->curves) {
                auto key = std::make_pair(curve.path, curve.property);
                auto it = bindingOf.find(key);
                if (it == bindingOf.end()) {
                    it = bindingOf.emplace(key, static_cast<int>(c->bindings.size())).first;
                    // The binding points into the clip's own curve list. That holds because the
                    // state shares ownership of the clip, so the clip must not be swapped or
                    // released while the binding is in use.
                    c->bindings.push_back(Binding{curve.path, &curve});
                }
                // Added for every curve, shared or not, so entry i here belongs to curve i of the
                // clip. The animator walks both lists with one index.
                st.curveBinding.push_back(it->second);
            }
        }
    }

    if (j.contains("defaultState")) {
        const auto n = j["defaultState"].is_string() ? j["defaultState"].get<std::string>() : "";
        c->defaultState = c->stateIndex(n);
        if (c->defaultState < 0) fail(where, "\"defaultState\" names no state");
    }
    // List order is kept and matters: the animator takes the first entry whose conditions hold, so
    // the more specific ones belong earlier.
    if (j.contains("anyState")) {
        if (!j["anyState"].is_array()) fail(where, "\"anyState\" must be a list");
        for (std::size_t i = 0; i < j["anyState"].size(); ++i)
            c->anyState.push_back(readTransition(j["anyState"][i], *c, true,
                                                 where + ", anyState " + std::to_string(i)));
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) fail(where, "\"transitions\" must be a list");
        for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
            auto t = readTransition(j["transitions"][i], *c, false,
                                    where + ", transition " + std::to_string(i));
            // Filed under the source state, so the animator only looks at the transitions that can
            // leave the current one. Their order within a state is that of the content.
            c->states[t.from].transitions.push_back(std::move(t));
        }
    }
    return c;
}

}  // namespace eng
