/*
 * Moves named 3-vector values from a start to an end over game time and hands each value to a
 * callback. The static calls of Tweens find the system of the current world and pass on to it;
 * only start demands that system, while the others do nothing, or answer false, without it.
 * Starting and cancelling just append a record or mark one dead, so a callback may do either while
 * update walks the list. update is where dead records are finally erased.
 */
#include "engine/anim/TweenSystem.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"

namespace eng {

namespace {

// The easings of tweeny are objects of different types that share a run member, so a template
// takes them all.
template <class E>
float run(E e, float p) {
    return e.run(p, 0.0f, 1.0f);
}

// Every easing is affine in its start and end values, so one 0..1 curve serves all three
// components.
float eased(Ease e, float p) {
    using ez = tweeny::easing;
    switch (e) {
        case Ease::Linear:
            return run(ez::linear, p);
        case Ease::QuadIn:
            return run(ez::quadraticIn, p);
        case Ease::QuadOut:
            return run(ez::quadraticOut, p);
        case Ease::QuadInOut:
            return run(ez::quadraticInOut, p);
        case Ease::CubicIn:
            return run(ez::cubicIn, p);
        case Ease::CubicOut:
            return run(ez::cubicOut, p);
        case Ease::CubicInOut:
            return run(ez::cubicInOut, p);
        case Ease::QuartIn:
            return run(ez::quarticIn, p);
        case Ease::QuartOut:
            return run(ez::quarticOut, p);
        case Ease::QuartInOut:
            return run(ez::quarticInOut, p);
        case Ease::QuintIn:
            return run(ez::quinticIn, p);
        case Ease::QuintOut:
            return run(ez::quinticOut, p);
        case Ease::QuintInOut:
            return run(ez::quinticInOut, p);
        case Ease::SineIn:
            return run(ez::sinusoidalIn, p);
        case Ease::SineOut:
            return run(ez::sinusoidalOut, p);
        case Ease::SineInOut:
            return run(ez::sinusoidalInOut, p);
        case Ease::ExpoIn:
            return run(ez::exponentialIn, p);
        case Ease::ExpoOut:
            return run(ez::exponentialOut, p);
        case Ease::ExpoInOut:
            return run(ez::exponentialInOut, p);
        case Ease::CircIn:
            return run(ez::circularIn, p);
        case Ease::CircOut:
            return run(ez::circularOut, p);
        case Ease::CircInOut:
            return run(ez::circularInOut, p);
        case Ease::BackIn:
            return run(ez::backIn, p);
        case Ease::BackOut:
            return run(ez::backOut, p);
        case Ease::BackInOut:
            return run(ez::backInOut, p);
        case Ease::ElasticIn:
            return run(ez::elasticIn, p);
        case Ease::ElasticOut:
            return run(ez::elasticOut, p);
        case Ease::ElasticInOut:
            return run(ez::elasticInOut, p);
        case Ease::BounceIn:
            return run(ez::bounceIn, p);
        case Ease::BounceOut:
            return run(ez::bounceOut, p);
        case Ease::BounceInOut:
            return run(ez::bounceInOut, p);
    }
    // Reached only by a value that is no enumerator of Ease; it then moves linearly.
    return p;
}

// Logs whatever a callback throws at debug level, so update goes on. A tween whose last onStep
// throws still completes.
template <class F>
void guarded(const std::string& name, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::debug("tween \"{}\": {}", name, e.what());
    } catch (...) {
        log::debug("tween \"{}\": callback failed", name);
    }
}

TweenSystem& tweens() {
    return World::current().requireSystem<TweenSystem>();
}

}  // namespace

// Both ends are returned without asking the curve, so they are exact whatever its rounding. In
// between, QuadIn at 0.5 gives 0.25, and the Back and Elastic curves may leave the range 0..1.
float Tweens::ease(Ease e, float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    return eased(e, p);
}

void Tweens::start(const std::string& name, Ref<Object> target, const Vec3& from, const Vec3& to,
                   float seconds, Ease ease, StepFn onStep, DoneFn onComplete) {
    tweens().start(name, std::move(target), from, to, seconds, ease, std::move(onStep),
                   std::move(onComplete));
}
void Tweens::cancel(const std::string& name) {
    // World::current is called only once a world is known to exist.
    if (World::exists())
        if (auto* s = World::current().system<TweenSystem>()) s->cancel(name);
}
bool Tweens::isRunning(const std::string& name) {
    if (!World::exists()) return false;
    auto* s = World::current().system<TweenSystem>();
    return s && s->isRunning(name);
}
void Tweens::cancelAll() {
    if (World::exists())
        if (auto* s = World::current().system<TweenSystem>()) s->cancelAll();
}

// Dead records stay listed until update erases them, so they are skipped. At most one live record
// has a given name, because start marks the old one first.
TweenSystem::Tween* TweenSystem::find(const std::string& name) const {
    for (const auto& t : tweens_)
        if (!t->dead && t->name == name) return t.get();
    return nullptr;
}

void TweenSystem::start(const std::string& name, Ref<Object> target, const Vec3& from,
                        const Vec3& to, float seconds, Ease ease, Tweens::StepFn onStep,
                        Tweens::DoneFn onComplete) {
    // Marked, not erased, since this may run inside a callback of that very tween. The replaced
    // tween's onComplete is not called.
    if (Tween* old = find(name)) old->dead = true;
    auto t = std::make_unique<Tween>();
    t->name = name;
    // Noted before target is moved from. Without this flag a tween started with no target would
    // look like one whose target is gone, and would stop at its first update.
    t->hasTarget = target.wasSet();
    t->target = std::move(target);
    t->from = from;
    t->to = to;
    // A negative length becomes 0; such a tween gives `to` and completes in its first update.
    t->duration = std::max(0.0f, seconds);
    t->ease = ease;
    t->onStep = std::move(onStep);
    t->onComplete = std::move(onComplete);
    tweens_.push_back(std::move(t));
}

// onComplete does not run for a cancelled tween.
void TweenSystem::cancel(const std::string& name) {
    if (Tween* t = find(name)) t->dead = true;
}

bool TweenSystem::isRunning(const std::string& name) const {
    return find(name) != nullptr;
}

void TweenSystem::cancelAll() {
    for (auto& t : tweens_) t->dead = true;
}

std::size_t TweenSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
}

void TweenSystem::update() {
    const float dt = Time::deltaTime();
    // Tweens started by a callback during this walk take their first step next frame.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A callback may grow tweens_ and move its pointers, but the Tween keeps its address, so t
        // stays valid to the end of this pass.
        Tween* t = tweens_[i].get();
        if (t->dead) continue;
        if (t->hasTarget && !t->target) {
            t->dead = true;
            continue;
        }
        t->elapsed += dt;
        // A zero duration must not be divided by. With duration 2 and elapsed 0.5, p is 0.25;
        // QuadIn makes that 0.0625, so going from 0 to 8 gives 0.5.
        const float p = t->duration > 0 ? std::min(1.0f, t->elapsed / t->duration) : 1.0f;
        // The last step takes `to` itself, as the sum could miss it by rounding.
        const Vec3 v = p >= 1 ? t->to : t->from + (t->to - t->from) * Tweens::ease(t->ease, p);
        if (t->onStep) guarded(t->name, [&] { t->onStep(v); });
        // onStep may have cancelled or replaced this tween, and then onComplete is not due.
        if (p >= 1 && !t->dead) {
            // Marked before the call, so inside onComplete isRunning no longer counts this tween.
            t->dead = true;
            if (t->onComplete) guarded(t->name, [&] { t->onComplete(); });
        }
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->dead; }),
        tweens_.end());
}

}  // namespace eng
