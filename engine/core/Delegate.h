#pragma once

#include <functional>
#include <utility>

namespace eng {

// A callable bound to a target and a method. Two delegates made for the same target and
// method compare equal, so a listener can be removed with a freshly made delegate.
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
        if (fn_) fn_(std::forward<Args>(a)...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const Delegate& o) const {
        return target_ == o.target_ && method_ == o.method_ && method_ != nullptr;
    }
    const void* target() const { return target_; }

  private:
    template <auto Method>
    static inline const char tag = 0;
    static inline const char freeTag = 0;

    const void* target_ = nullptr;
    const void* method_ = nullptr;
    std::function<void(Args...)> fn_;
};

}  // namespace eng
