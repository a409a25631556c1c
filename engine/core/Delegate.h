#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace eng {

// A callable bound to a target and a method. Two delegates made for the same target and
// method compare equal, so a listener can be removed with a freshly made delegate. A delegate
// bound to an engine object (a component, a game object) watches it: once the object is
// destroyed the delegate is expired and calling it does nothing, so a listener list never
// calls through freed memory.
template <class... Args>
class Delegate {
  public:
    Delegate() = default;

    template <auto Method, class C>
    static Delegate bind(C* target) {
        Delegate d;
        d.target_ = target;
        d.method_ = &tag<Method>;
        d.fn_ = [target](Args... a) { (target->*Method)(std::forward<Args>(a)...); };
        if constexpr (std::is_base_of_v<Object, C>) {
            if (target) d.watch_ = target->anchor();
        } else if constexpr (std::is_polymorphic_v<C>) {
            if (const auto* o = dynamic_cast<const Object*>(target)) d.watch_ = o->anchor();
        }
        d.watched_ = static_cast<bool>(d.watch_);
        return d;
    }
    // A free callable; `key` gives it an identity for removal (nullptr: none).
    static Delegate fromFunction(std::function<void(Args...)> f, const void* key = nullptr) {
        Delegate d;
        d.target_ = key;
        d.method_ = key ? &freeTag : nullptr;
        d.fn_ = std::move(f);
        return d;
    }

    void operator()(Args... a) const {
        if (fn_ && !expired()) fn_(std::forward<Args>(a)...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_) && !expired(); }
    // The bound object has been destroyed.
    bool expired() const { return watched_ && !(watch_ && watch_->object); }
    // An expired delegate equals nothing: a new object at the dead one's address is another.
    bool operator==(const Delegate& o) const {
        return target_ == o.target_ && method_ == o.method_ && method_ != nullptr && !expired() &&
               !o.expired();
    }
    const void* target() const { return target_; }

  private:
    template <auto Method>
    static inline const char tag = 0;
    static inline const char freeTag = 0;

    const void* target_ = nullptr;
    const void* method_ = nullptr;
    std::function<void(Args...)> fn_;
    std::shared_ptr<detail::Anchor> watch_;
    bool watched_ = false;
};

}  // namespace eng
