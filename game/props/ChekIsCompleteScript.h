/*
 * Switches a panel indicator between its closed and open look; both setters go through show() with
 * opposite flags.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// The solved/unsolved indicator of a puzzle panel.
class ChekIsCompleteScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> clozeGO;
    eng::Ref<eng::GameObject> openGO;

    // The indicator begins closed until setOpen() is called.
    void start() override { setCloze(); }
    bool wantsFrameCalls() const override { return false; }
    void setCloze() { show(true); }
    void setOpen() { show(false); }

  private:
    void show(bool closed);
};

}  // namespace gh
