/*
 * Plays panel moves as scripted touches, with at most one input change per call of step. queueMove
 * expands a move into queued actions; when they run out, step checks the panel and takes the next
 * pending move or, when solving, asks solveMoves. A true result ends the play whether or not the
 * panel was solved.
 */
#include "game/puzzles/PanelFinger.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"

namespace gh {

PanelFinger::PanelFinger(CanvasPanelBasic* panel, std::vector<PanelMove> moves, bool solving)
    : panelRef_(panel), pending_(moves.begin(), moves.end()), solving_(solving) {}

bool PanelFinger::queueMove(const PanelMove& m) {
    CanvasPanelBasic* p = panel();
    if (!p) return false;
    const auto at = p->elementPoint(m.element);
    const auto* root = p->getComponent<eng::RectTransform>();
    if (!at || !root) return false;
    // Screen points are fixed here, before the press. A tap becomes three actions and a drag
    // eleven, the last of its eight moves reaching the full offset.
    const eng::Vec2 from = root->localToScreen(*at);
    actions_.push_back({Action::press, from});
    const bool drag = glm::length(m.offset) > 0.0f;
    if (drag) {
        for (int i = 1; i <= kDragSteps; ++i) {
            const float t = static_cast<float>(i) / kDragSteps;
            actions_.push_back({Action::move, root->localToScreen(*at + m.offset * t)});
        }
    }
    actions_.push_back({Action::release, {}});
    actions_.push_back({Action::idle, {}});
    ++played_;
    return true;
}

bool PanelFinger::step() {
    auto& in = eng::Input::scripted();
    while (true) {
        if (actions_.empty()) {
            // The panel is checked only between moves, so a press already begun still gets its
            // release if the panel disappears.
            CanvasPanelBasic* p = panel();
            if (!p || p->isCompleteMiniGame || failed_) return true;
            // A finger that cannot reach the panel (something lies over it) gives up.
            const std::string now = p->panelState();
            // The state is compared once per finished move; three in a row without a change end
            // the play as failed.
            stuck_ = played_ > 0 && now == lastState_ ? stuck_ + 1 : 0;
            lastState_ = now;
            if (stuck_ >= 3) {
                failed_ = true;
                return true;
            }
            if (pending_.empty() && solving_) {
                if (played_ >= kMaxMoves) return true;
                for (const auto& m : p->solveMoves()) pending_.push_back(m);
                if (!pending_.empty()) {
                    // One move at a time: the panel's next answer follows what it now shows.
                    const PanelMove first = pending_.front();
                    pending_.clear();
                    pending_.push_back(first);
                }
            }
            if (pending_.empty()) return true;
            const PanelMove m = pending_.front();
            pending_.pop_front();
            if (!queueMove(m)) {
                failed_ = true;
                return true;
            }
        }
        Action a = actions_.front();
        switch (a.kind) {
            case Action::press:
                in.press(kFingerId, a.screen);
                break;
            case Action::move:
                in.move(kFingerId, a.screen);
                break;
            case Action::release:
                in.release(kFingerId);
                break;
            case Action::idle: {
                CanvasPanelBasic* p = panel();
                // The idle action stays queued while the panel is busy. Once it is removed, the
                // loop goes on and the next press can happen in the same call.
                if (p && p->busy() && !p->isCompleteMiniGame) return false;
                actions_.pop_front();
                continue;
            }
        }
        actions_.pop_front();
        return false;  // one input change a frame
    }
}

}  // namespace gh
