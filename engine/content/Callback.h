#pragma once

#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Delegate.h"

namespace eng {

// One scene-bound call: an operation of a component on a target object, with an argument.
struct Callback {
    Ref<GameObject> target;
    const ComponentType* type = nullptr;
    const OperationInfo* op = nullptr;
    Arg arg;
    void invoke() const;
};

// A list of scene-bound calls plus listeners added at run time. Bound calls run first,
// in list order, then the run-time listeners in the order they were added.
class CallbackList {
  public:
    std::vector<Callback> bound;

    void addListener(Delegate<> d) { listeners_.push_back(std::move(d)); }
    void removeListener(const Delegate<>& d);
    std::size_t listenerCount() const { return listeners_.size(); }
    void invoke() const;
    bool empty() const { return bound.empty() && listeners_.empty(); }

  private:
    std::vector<Delegate<>> listeners_;
};

namespace detail {
// Reads the "target", "component" and "op" of a callback entry and checks its keys (besides
// them only "arg"); false when the entry cannot be used. The argument is the caller's business.
bool readCallbackBinding(const Json& j, Callback& v, LoadContext& ctx);
}  // namespace detail

template <>
struct Codec<Callback> {
    // {"target": "#id", "component": "Type", "op": "name", "arg": value}
    static void read(const Json& j, Callback& v, LoadContext& ctx);
};
template <>
struct Codec<CallbackList> {
    static void read(const Json& j, CallbackList& v, LoadContext& ctx);
};

}  // namespace eng
