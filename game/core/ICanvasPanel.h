#pragma once

#include "engine/core/Delegate.h"

namespace gh {

// The completion listeners of a puzzle panel, as its opener uses them. The panel base
// implements this on the panel's root object.
class ICanvasPanel {
  public:
    virtual ~ICanvasPanel() = default;
    virtual void addCompleteListener(eng::Delegate<> listener) = 0;
    virtual void removeCompleteListener(const eng::Delegate<>& listener) = 0;
};

}  // namespace gh
