/*
 * Plays a controller's state machine and writes the sampled curve values to the object and its
 * children. A call to advance() prepares the controller, takes at most one transition, moves the
 * clock of the current state and, during a cross-fade, of the incoming one, then evaluates the
 * curves and last runs the events passed on the way. Parameters of every kind are kept as floats
 * in values_, indexed like the controller's parameter list, while bound_ is indexed like its
 * bindings. Both arrays are valid only for the controller in prepared_, so code that uses them
 * must run after prepare() or check that pointer first.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

using Type = AnimatorController::ParamType;
using Mode = AnimatorController::Mode;

namespace {
// currentStateName() returns a reference, so its "no state" answer needs a string that outlives
// the call.
const std::string kNoState;

const char* typeName(Type t) {
    switch (t) {
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::Bool:
            return "bool";
        case Type::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

void Animator::onEnable() {
    World::current().requireSystem<AnimatorSystem>().add(this);
    registered_ = true;
}

void Animator::onDisable() {
    // The world and the system are looked up again here, since either may be gone by the time the
    // component is disabled.
    if (registered_ && World::exists())
        if (auto* s = World::current().system<AnimatorSystem>()) s->remove(this);
    registered_ = false;
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    controller.ptr = std::move(c);
    controller.path = controller.ptr ? controller.ptr->name : std::string();
    // Forgetting the prepared controller makes prepare() rebuild even when the same one is set
    // again, which puts parameters back to their defaults and looks up the bound objects anew.
    prepared_ = nullptr;
    prepare();
}

// Sets up parameters and bindings for the controller now in the field (content may have set
// it directly).
void Animator::prepare() {
    const AnimatorController* c = controller.ptr.get();
    // Cheap enough to call before each use: only a changed pointer gets past this line. A rebuild
    // drops the playing state, the parameter values and the resolved bindings, as their indices
    // mean nothing in another controller.
    if (c == prepared_) return;
    prepared_ = c;
    values_.clear();
    bound_.clear();
    current_ = Playing{};
    next_ = Playing{};
    inTransition_ = false;
    if (!c) return;
    for (const auto& p : c->parameters) values_.push_back(p.defaultValue);
    bound_.resize(c->bindings.size());
    blend_.assign(c->bindings.size(), Vec4(0.0f));
    blendMask_.assign(c->bindings.size(), 0);
}

// Turns a name into an index into values_, or -1 when there is no controller, no such parameter or
// one of another type. Callers treat -1 as "do nothing" or "return zero", so a bad name never
// stops the game.
int Animator::param(const std::string& name, Type type, bool forWrite) const {
    const AnimatorController* c = controller.ptr.get();
    auto warnOnce = [&](const std::string& msg) {
        // The whole text is the key, so a mistake repeated each frame is logged once per animator,
        // while a different name or type still gets its own warning.
        if (std::find(warned_.begin(), warned_.end(), msg) != warned_.end()) return;
        warned_.push_back(msg);
        log::warn("{}", msg);
    };
    if (!c) {
        if (forWrite) warnOnce("Animator on \"" + gameObject().name + "\" has no controller");
        return -1;
    }
    const int i = c->parameterIndex(name);
    if (i < 0) {
        warnOnce("Animator on \"" + gameObject().name + "\": no parameter \"" + name + "\" in " +
                 c->name);
        return -1;
    }
    if (c->parameters[i].type != type) {
        warnOnce("Animator on \"" + gameObject().name + "\": parameter \"" + name + "\" is " +
                 typeName(c->parameters[i].type) + ", not " + typeName(type));
        return -1;
    }
    return i;
}

void Animator::setInteger(const std::string& name, int value) {
    prepare();
    if (int i = param(name, Type::Int, true); i >= 0) values_[i] = static_cast<float>(value);
}
int Animator::getInteger(const std::string& name) const {
    // A const getter cannot call prepare(). If the controller field was changed directly, values_
    // still belongs to the old one, so the getter answers zero until a setter, play() or advance()
    // has prepared the new one.
    const int i = prepared_ == controller.ptr.get() ? param(name, Type::Int, false) : -1;
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::setFloat(const std::string& name, float value) {
    prepare();
    if (int i = param(name, Type::Float, true); i >= 0) values_[i] = value;
}
float Animator::getFloat(const std::string& name) const {
    const int i = prepared_ == controller.ptr.get() ? param(name, Type::Float, false) : -1;
    return i >= 0 ? values_[i] : 0.0f;
}
void Animator::setBool(const std::string& name, bool value) {
    prepare();
    if (int i = param(name, Type::Bool, true); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(const std::string& name) const {
    const int i = prepared_ == controller.ptr.get() ? param(name, Type::Bool, false) : -1;
    return i >= 0 && values_[i] != 0;
}
void Animator::setTrigger(const std::string& name) {
    prepare();
    // The trigger stays set until a transition with a trigger condition on it is taken or
    // resetTrigger() clears it, however many frames that takes.
    if (int i = param(name, Type::Trigger, true); i >= 0) values_[i] = 1;
}
void Animator::resetTrigger(const std::string& name) {
    prepare();
    if (int i = param(name, Type::Trigger, true); i >= 0) values_[i] = 0;
}
bool Animator::hasParameter(const std::string& name) const {
    return controller.ptr && controller.ptr->parameterIndex(name) >= 0;
}

// Works before the first advance() too: the state set here then keeps advance() from entering the
// default one. Nothing is written to the object until the next advance().
void Animator::play(const std::string& state, float normalizedTime) {
    prepare();
    const AnimatorController* c = controller.ptr.get();
    const int s = c ? c->stateIndex(state) : -1;
    if (s < 0) {
        log::warn("Animator on \"{}\": no state \"{}\"", gameObject().name, state);
        return;
    }
    const auto& clip = c->states[s].clip;
    inTransition_ = false;
    // The start is given as a fraction of the clip, so 0.5 in a 2 second clip starts at 1 second.
    // A state without a clip starts at 0.
    enter(current_, s, clip ? normalizedTime * clip->length : 0);
}

const std::string& Animator::currentStateName() const {
    const AnimatorController* c = controller.ptr.get();
    if (!c || prepared_ != c || current_.state < 0) return kNoState;
    return c->states[current_.state].name;
}

float Animator::normalizedTime() const {
    const AnimatorController* c = controller.ptr.get();
    if (!c || prepared_ != c || current_.state < 0) return 0;
    const auto& clip = c->states[current_.state].clip;
    // A state with nothing to play counts as finished, so a transition with an exit time of 1 or
    // less can leave it at once, and the division by zero is avoided.
    if (!clip || clip->length <= 0) return 1;
    return current_.time / clip->length;
}

bool Animator::holds(const AnimatorController::Condition& c) const {
    const float v = values_[c.parameter];
    switch (c.mode) {
        case Mode::Equals:
            return v == c.value;
        case Mode::NotEqual:
            return v != c.value;
        case Mode::Greater:
            return v > c.value;
        case Mode::Less:
            return v < c.value;
        case Mode::If:
        // A trigger reads just like a bool here; the difference is that take() clears it
        // afterwards.
        case Mode::Trigger:
            return v != 0;
        case Mode::IfNot:
            return v == 0;
    }
    return false;
}

// The first match in list order wins, and transitions from any state are tried before the current
// state's own. Needs a valid current state, which advance() makes sure of.
const AnimatorController::Transition* Animator::pickTransition() const {
    const AnimatorController& c = *controller.ptr;
    auto allHold = [this](const AnimatorController::Transition& t) {
        for (const auto& cond : t.conditions)
            if (!holds(cond)) return false;
        return true;
    };
    // During a fade the state being entered counts as the present one. Otherwise an any-state
    // transition whose condition stays true would restart its own fade on every step.
    const int here = inTransition_ ? next_.state : current_.state;
    for (const auto& t : c.anyState) {
        if (t.to == here && !t.canTransitionToSelf) continue;
        if (allHold(t)) return &t;
    }
    // A cross-fade runs to its end unless a transition from any state cuts in.
    if (inTransition_) return nullptr;
    for (const auto& t : c.states[current_.state].transitions) {
        // Compared with time that keeps growing over loops, so an exit time of 2.5 on a looping
        // clip waits for two and a half passes.
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        // With an empty condition list this is true, which is how a transition with just an exit
        // time fires.
        if (allHold(t)) return &t;
    }
    return nullptr;
}

void Animator::take(const AnimatorController::Transition& t) {
    // Only the triggers this transition asked for are used up; others stay set for later
    // transitions. Bools and numbers keep their values.
    for (const auto& cond : t.conditions)
        if (cond.mode == Mode::Trigger) values_[cond.parameter] = 0;
    if (inTransition_) {
        // A cut-in drops the outgoing state and fades from the one that was coming in, at the time
        // it had reached, since only two states can be mixed.
        current_ = next_;
        inTransition_ = false;
    }
    if (t.duration <= 0) {
        enter(current_, t.to);
        return;
    }
    enter(next_, t.to);
    inTransition_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = t.duration;
}

void Animator::enter(Playing& p, int state, float time) {
    p.state = state;
    p.time = std::max(0.0f, time);
    // Marks the start time itself as not yet covered, so that an event exactly there fires on the
    // first step.
    p.fresh = true;
}

float Animator::stateSpeed(int state) const {
    const auto& s = controller.ptr->states[state];
    float v = s.speed;
    if (s.speedParameter >= 0) v *= values_[s.speedParameter];
    return v;
}

float Animator::sampleTime(const Playing& p) const {
    const auto& clip = controller.ptr->states[p.state].clip;
    if (!clip) return 0;
    // Playing::time is never wrapped, since exit times and events need the full count. Only
    // sampling wraps it: 5 seconds into a 2 second loop reads the curves at 1. A clip that does
    // not loop holds its last value.
    if (clip->loop && clip->length > 0) return std::fmod(p.time, clip->length);
    return std::min(p.time, clip->length);
}

// Gathers the events between two clock values. The window excludes its start and includes its end,
// so an event on the border of two steps fires once; a fresh state includes the start as well.
// Playing backwards collects nothing.
void Animator::collectEvents(Playing& p, float from, float to) {
    const auto& clip = controller.ptr->states[p.state].clip;
    const bool fresh = p.fresh;
    p.fresh = false;
    if (!clip || clip->events.empty() || to < from) return;
    auto inWindow = [&](float t) { return (fresh ? t >= from : t > from) && t <= to; };
    if (!clip->loop || clip->length <= 0) {
        for (const auto& e : clip->events)
            if (inWindow(e.time)) events_.push_back(&e);
        return;
    }
    const float len = clip->length;
    // Event times lie within one pass, so they are shifted by whole passes. With a length of 2 and
    // a step from 1.5 to 2.5, passes 0 and 1 are checked, and an event at 0.25 fires as 2.25.
    const long first = static_cast<long>(std::floor(from / len));
    // Bounds the work when a step spans very many passes. From 0 to 100 seconds in a 0.5 second
    // clip would reach pass 200, but the scan stops after pass 100 and later events are dropped.
    const long last = std::min(static_cast<long>(std::floor(to / len)), first + 100);
    for (long k = first; k <= last; ++k)
        for (const auto& e : clip->events)
            if (inWindow(e.time + static_cast<float>(k) * len)) events_.push_back(&e);
}

void Animator::advance(float dt) {
    prepare();
    const AnimatorController* c = controller.ptr.get();
    if (!c) return;
    if (current_.state < 0) enter(current_, c->defaultState);
    // Chosen before time moves, so the new state already advances and is sampled in this same
    // step.
    if (const auto* t = pickTransition()) take(*t);

    const float step = dt * speed;
    events_.clear();
    const float from = current_.time;
    // The clock stops at 0 when a negative speed runs it backwards.
    current_.time = std::max(0.0f, current_.time + step * stateSpeed(current_.state));
    collectEvents(current_, from, current_.time);
    if (inTransition_) {
        const float nFrom = next_.time;
        next_.time = std::max(0.0f, next_.time + step * stateSpeed(next_.state));
        collectEvents(next_, nFrom, next_.time);
        // The fade follows the animator's speed but not the speeds of the states: at speed 2, a
        // 0.5 second fade lasts 0.25 seconds. The absolute value lets it finish in reverse play
        // too.
        fadeElapsed_ += std::abs(step);
    }
    evaluate();
    // Done after evaluate(), so the last step of the fade still writes the values only the
    // outgoing state drives, and the incoming state at full weight.
    if (inTransition_ && fadeElapsed_ >= fadeDuration_) {
        current_ = next_;
        inTransition_ = false;
    }
    if (events_.empty()) return;
    // Events run last: they may change parameters, play states or destroy the object.
    const auto events = events_;
    // Checked before each event, because a handler may have destroyed or deactivated the object.
    // The list is a local copy for the same reason: the member would go with the animator.
    Ref<Animator> self(this);
    for (const auto* e : events) {
        if (!self || !self->gameObject().activeInHierarchy()) break;
        Component* target = e->type->find(gameObject());
        if (!target) {
            const std::string msg = "animation event " + e->type->name + "." + e->op->name +
                                    ": object \"" + gameObject().name + "\" has no " +
                                    e->type->name;
            if (std::find(warned_.begin(), warned_.end(), msg) == warned_.end()) {
                warned_.push_back(msg);
                log::error("{}", msg);
            }
            continue;
        }
        e->op->call(*target, e->arg);
    }
}

void Animator::evaluate() {
    const AnimatorController& c = *controller.ptr;
    const auto& cur = c.states[current_.state];
    if (!inTransition_) {
        if (!cur.clip) return;
        const float t = sampleTime(current_);
        for (std::size_t i = 0; i < cur.clip->curves.size(); ++i)
            apply(cur.curveBinding[i], cur.clip->curves[i].sample(t));
        return;
    }
    // Cross-fade: values both states drive are mixed; the others follow their one state.
    const float w = fadeDuration_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
    const auto& nxt = c.states[next_.state];
    std::vector<int> touched;
    if (cur.clip) {
        const float t = sampleTime(current_);
        for (std::size_t i = 0; i < cur.clip->curves.size(); ++i) {
            const int b = cur.curveBinding[i];
            blend_[b] = cur.clip->curves[i].sample(t);
            blendMask_[b] = 1;
            touched.push_back(b);
        }
    }
    if (nxt.clip) {
        const float t = sampleTime(next_);
        for (std::size_t i = 0; i < nxt.clip->curves.size(); ++i) {
            const int b = nxt.curveBinding[i];
            const Vec4 v = nxt.clip->curves[i].sample(t);
            if (blendMask_[b]) {
                const bool isFlag = c.bindings[b].curve->target == AnimationClip::Target::Active;
                // An active flag cannot be half on, so it switches to the incoming value at the
                // middle of the fade.
                blend_[b] = isFlag ? (w >= 0.5f ? v : blend_[b]) : blend_[b] + (v - blend_[b]) * w;
            } else {
                blend_[b] = v;
                blendMask_[b] = 1;
                touched.push_back(b);
            }
        }
    }
    for (int b : touched) {
        apply(b, blend_[b]);
        // The mask must be all zero before the next fade step, or stale values would be mixed in.
        // Clearing just the touched entries avoids a pass over all bindings.
        blendMask_[b] = 0;
    }
}

Animator::Bound& Animator::bound(int binding) {
    Bound& b = bound_[binding];
    if (b.resolved) return b;
    // Set before the lookup so that a failure is remembered too: it is logged once and not
    // searched for again until the controller is prepared anew.
    b.resolved = true;
    const auto& bind = controller.ptr->bindings[binding];
    GameObject* go = &gameObject();
    if (!bind.path.empty()) {
        Transform* t = transform().find(bind.path);
        go = t ? &t->gameObject() : nullptr;
    }
    if (!go) {
        b.missing = true;
        log::warn("Animator on \"{}\" ({}): no child \"{}\" for \"{}\"", gameObject().name,
                  controller.ptr->name, bind.path, bind.curve->property);
        return b;
    }
    b.object.reset(go);
    if (bind.curve->target == AnimationClip::Target::Component) {
        const ComponentType* type = TypeRegistry::instance().find(bind.curve->componentType);
        Component* comp = type ? type->find(*go) : nullptr;
        if (!comp) {
            b.missing = true;
            log::warn("Animator on \"{}\" ({}): object \"{}\" has no {} for \"{}\"",
                      gameObject().name, controller.ptr->name, go->name, bind.curve->componentType,
                      bind.curve->property);
            return b;
        }
        b.component.reset(comp);
    }
    return b;
}

void Animator::apply(int binding, const Vec4& v) {
    Bound& b = bound(binding);
    if (b.missing) return;
    // Unchanged values are not written again: transforms stay clean and objects moved by
    // game code after a clip has ended stay where they were put.
    if (b.hasLast && b.last == v) return;
    GameObject* go = b.object.get();
    // The target may have been destroyed since it was bound; the reference then gives null and the
    // value is skipped.
    if (!go) return;
    const auto* curve = controller.ptr->bindings[binding].curve;
    switch (curve->target) {
        case AnimationClip::Target::Position:
            go->transform().setLocalPosition(Vec3(v));
            break;
        case AnimationClip::Target::Rotation:
            go->transform().setLocalEulerAngles(Vec3(v));
            break;
        case AnimationClip::Target::Scale:
            go->transform().setLocalScale(Vec3(v));
            break;
        case AnimationClip::Target::Active:
            go->setActive(v.x > 0.5f);
            break;
        case AnimationClip::Target::Component: {
            Component* comp = b.component.get();
            if (!comp) return;
            const auto* prop = curve->componentProperty;
            switch (prop->kind) {
                case AnimProperties::Kind::Float:
                    prop->setFloat(*comp, v.x);
                    break;
                case AnimProperties::Kind::Color:
                    prop->setColor(*comp, v);
                    break;
                case AnimProperties::Kind::Vec3:
                    prop->setVec3(*comp, Vec3(v));
                    break;
            }
            break;
        }
    }
    // Recorded only after a real write, so a value skipped above is not taken as applied.
    b.hasLast = true;
    b.last = v;
}

}  // namespace eng
