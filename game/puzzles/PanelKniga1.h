#pragma once

#include "game/puzzles/CanvasPanelBasic.h"

namespace gh {

// A book page: nothing to solve; it closes by its close control.
class PanelKniga1 : public CanvasPanelBasic {
  public:
    void myStart() override;
};

// A page about the magics: opening it counts as its completion.
class PanelPodsMagic : public CanvasPanelBasic {
  public:
    void myStart() override;
};

}  // namespace gh
