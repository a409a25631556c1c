#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "game/puzzles/CanvasPanelBasic.h"

namespace gh {

class RotateMonetScript_Item;

// Nine coins in a 3 x 3 grid and twelve buttons between neighbours; a button turns its two
// coins over, side by side about the vertical axis, one above the other about the horizontal.
// Solved when every coin shows its front the right way up.
class RotateMonetsScript_Panel : public CanvasPanelBasic {
  public:
    static constexpr std::array<std::array<int, 3>, 12> links{{{0, 1, 1},
                                                               {1, 2, 1},
                                                               {0, 3, 2},
                                                               {1, 4, 2},
                                                               {2, 5, 2},
                                                               {3, 4, 1},
                                                               {4, 5, 1},
                                                               {3, 6, 2},
                                                               {4, 7, 2},
                                                               {5, 8, 2},
                                                               {6, 7, 1},
                                                               {7, 8, 1}}};
    std::vector<eng::Ref<RotateMonetScript_Item>> items;
    std::vector<eng::Ref<eng::GameObject>> buttons;
    bool canMove = true;
    eng::Ref<eng::GameObject> chekIsCopmleteGO;
    eng::Ref<eng::GameObject> coinsContainerGO;
    float coinSpacing = 170;
    float coinSize = 124;
    int scrambleTurns = 50;

    void myStart() override;
    void rotateItems(int btnInd);

    std::string panelState() const override;
    std::optional<eng::Vec2> elementPoint(int i) const override;
    std::vector<PanelMove> solveMoves() const override;
    bool busy() const override { return !canMove; }
    bool allRight() const;
    // Draws a button as the scramble does: a real number over 0..11 rounded half to even.
    static int drawScrambleButton();

  private:
    void build();
    void applyOnStart(int btnInd);
    eng::Sequence allowMoveLater();
    ChekIsCompleteScript* indicator() const;
};

}  // namespace gh
