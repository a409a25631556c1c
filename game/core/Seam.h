#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace gh {

// The meeting point with a subsystem that registers itself when it exists (hints, energy,
// in-game UI ...). Until one has registered, a call through the seam is skipped with one
// debug line, so the callers can be written, and run, before that subsystem is.
template <class I>
class Seam {
  public:
    static void attach(I* impl) { impl_.reset(impl); }
    static void detach(const I* impl) {
        if (impl_.get() == impl) impl_.reset();
    }
    static bool attached() { return static_cast<bool>(impl_); }
    // The subsystem, or null after a debug line naming the skipped call.
    static I* get(const char* call) {
        if (I* p = impl_.get()) return p;
        eng::log::debug("no {} yet: {} skipped", I::seamName, call);
        return nullptr;
    }

  private:
    static inline eng::Ref<I> impl_;
};

}  // namespace gh
