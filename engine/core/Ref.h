#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

// A weak reference: reads as empty once the object it names has been destroyed.
// T may be an interface that a component implements; the object must derive from Object.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : anchor_(other.anchorPtr()), ptr_(other.rawPtr()) {}

    void reset(T* p = nullptr) {
        ptr_ = p;
        anchor_.reset();
        if (!p) return;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) {
            o = p;
        } else {
            o = dynamic_cast<const Object*>(p);
        }
        if (o)
            anchor_ = o->anchor();
        else
            ptr_ = nullptr;
    }

    T* get() const { return anchor_ && anchor_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    // Whether this reference was ever set (even if the object has died since).
    bool wasSet() const { return anchor_ != nullptr; }

    const std::shared_ptr<detail::Anchor>& anchorPtr() const { return anchor_; }
    T* rawPtr() const { return ptr_; }

  private:
    std::shared_ptr<detail::Anchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace eng
