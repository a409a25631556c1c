#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/puzzles/CanvasPanelBasic.h"

namespace gh {

// A scripted finger on a panel: taps and drags go in through the input, so the panel sees the
// same pointer events a player's finger gives. `step` runs once a frame and says when the
// whole play is done.
class PanelFinger {
  public:
    static constexpr int kFingerId = 11;
    static constexpr int kDragSteps = 8;
    static constexpr int kMaxMoves = 4000;

    // One move now; `solving` asks the panel for its next move whenever it is idle again.
    PanelFinger(CanvasPanelBasic* panel, std::vector<PanelMove> moves, bool solving);
    bool step();
    int played() const { return played_; }
    bool failed() const { return failed_; }

  private:
    bool queueMove(const PanelMove& m);
    eng::Ref<CanvasPanelBasic> panelRef_;
    CanvasPanelBasic* panel() const { return panelRef_.get(); }
    struct Action {
        enum Kind { press, move, release, idle } kind;
        eng::Vec2 screen{0.0f};
    };
    std::deque<Action> actions_;
    std::deque<PanelMove> pending_;
    bool solving_;
    bool failed_ = false;
    int played_ = 0;
    std::string lastState_;
    int stuck_ = 0;  // moves in a row that changed nothing
};

}  // namespace gh
