#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/puzzles/CanvasPanelBasic.h"

namespace gh {

// A sliding-tile board: cells joined by fixed links, one tile in every cell but the hole; a
// touched tile linked to the hole slides into it. The board opens scrambled by a walk of the
// hole from the solved arrangement, so it can always be solved, and never opens solved.
// The ten boards differ only in their tables (the classes below).
class PanelPyatnashkiScript : public CanvasPanelBasic {
  public:
    std::vector<eng::Ref<eng::GameObject>> items;    // the tile now in each cell
    std::vector<eng::Ref<eng::GameObject>> buttons;  // one per cell, at the cell's place
    std::vector<std::vector<int>> links;
    std::vector<int> targetPosition;
    std::vector<int> targetPosition1;
    std::vector<int> currPosition;
    int emptyPos = 0;
    bool canMove = true;
    bool wasMove = false;
    bool complete = false;
    eng::Ref<eng::GameObject> chekIsCopmleteGO;
    eng::Ref<eng::GameObject> boardContainerGO;
    std::vector<eng::Vec2> cellPositions;  // where each cell lies on the board (template)
    float cellSize = 104;
    float slideTime = 0.3f;

    void myStart() override;
    void buttonPressed(int k);
    void chekIsCompleteMiniGame();

    std::string panelState() const override;
    std::optional<eng::Vec2> elementPoint(int i) const override;
    std::vector<PanelMove> solveMoves() const override;
    bool busy() const override { return !canMove; }
    const std::vector<int>& holeTrail() const { return holeTrail_; }
    bool solvedArrangement() const;

  protected:
    struct Board {
        std::vector<std::vector<int>> links;
        std::vector<int> targetPosition1;  // empty: the same as the home arrangement
        int tries = 200;
        int pickCount = -1;         // cells drawn from 0 up to this, exclusive; -1: cells - 1
        std::vector<int> startmix;  // a fixed scramble instead of random tries
        bool lockBoard = false;     // the 3 x 3 board: lock indicator and its own sounds
        bool logTouches = true;
    };
    explicit PanelPyatnashkiScript(Board b);

  private:
    void build();
    void scrambleTry(int c);
    void placeTile(int cell, eng::GameObject* tile) const;
    eng::Vec2 cellPos(int c) const;
    void slideDone(int k, int n);
    void noteHole(int cell);
    ChekIsCompleteScript* indicator() const;

    Board board_;
    std::vector<int> holeTrail_;  // the hole's walk since the solved arrangement, loops undone
};

#define GH_TILE_BOARD(Name)                     \
    class Name : public PanelPyatnashkiScript { \
      public:                                   \
        Name();                                 \
    };
GH_TILE_BOARD(PanelGetHealthScript_1)
GH_TILE_BOARD(PanelGetHealthScript_2)
GH_TILE_BOARD(PanelGetHealthScript_3)
GH_TILE_BOARD(PanelGetHealthScript_4)
GH_TILE_BOARD(PanelGetHealthScript_5)
GH_TILE_BOARD(PanelGetHealthScript_6)
GH_TILE_BOARD(PanelGetHealthScript_7)
GH_TILE_BOARD(PanelGetHealthScript_8)
GH_TILE_BOARD(PanelGetHealthScript_9)
GH_TILE_BOARD(PanelPtatnashki3x3Script)
#undef GH_TILE_BOARD

}  // namespace gh
