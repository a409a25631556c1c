#pragma once

#include <vector>

#include "engine/content/Callback.h"

namespace eng {

// Callbacks that receive a control's new value (a slider's float, a toggle's bool). A bound
// entry without "arg" passes the value to its operation; one with "arg" calls it with that
// fixed argument, as a plain callback does.
template <class T>
class ValueCallbacks {
  public:
    struct Entry {
        Callback call;
        bool passValue = false;
    };
    std::vector<Entry> bound;

    void addListener(Delegate<T> d) { listeners_.push_back(std::move(d)); }
    void removeListener(const Delegate<T>& d) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (*it == d) {
                listeners_.erase(it);
                return;
            }
    }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(T value) const {
        for (const auto& e : bound) {
            if (!e.passValue) {
                e.call.invoke();
                continue;
            }
            Callback c = e.call;
            c.arg = value;
            c.invoke();
        }
        const auto listeners = listeners_;
        for (const auto& l : listeners) l(value);
    }

  private:
    std::vector<Delegate<T>> listeners_;
};

namespace detail {
// Reads one entry; `valueKind` is the kind an operation must take to receive the value.
void readValueCallback(const Json& j, Callback& call, bool& passValue, ArgKind valueKind,
                       LoadContext& ctx);
template <class T>
constexpr ArgKind valueKindOf() {
    if constexpr (std::is_same_v<T, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<T, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return ArgKind::Int;
    else
        return ArgKind::String;
}
}  // namespace detail

template <class T>
struct Codec<ValueCallbacks<T>> {
    static void read(const Json& j, ValueCallbacks<T>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.error("expected a list of callbacks");
            return;
        }
        v.bound.clear();
        v.bound.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.field("[" + std::to_string(i) + "]");
            detail::readValueCallback(j[i], v.bound[i].call, v.bound[i].passValue,
                                      detail::valueKindOf<T>(), ctx);
        }
    }
};

}  // namespace eng
