#pragma once

#include <cstdint>
#include <memory>

namespace eng {

class Object;

namespace detail {
// Shared by an object and every weak reference to it; the object clears it when it dies.
struct Anchor {
    Object* object = nullptr;
};
}  // namespace detail

// Base of everything a weak reference can point at (game objects and components).
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }
    // Unique for the life of the process; creation order of objects.
    std::uint64_t instanceId() const { return instanceId_; }

  private:
    std::shared_ptr<detail::Anchor> anchor_;
    std::uint64_t instanceId_;
};

}  // namespace eng
