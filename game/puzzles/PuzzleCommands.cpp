/*
 * Adds console commands that inspect the world's touch targets and operate puzzle panels and the
 * get-energy menu through scripted touches. Queries print their line and end at once. A touch,
 * drag or solve instead hands its moves to a finger object, which the console steps through
 * io.waitUntil until it reports that it is done. Handlers return false for arguments they don't
 * recognise, and report a missing panel, element or menu through io.error.
 */
#include <fmt/format.h>

#include <memory>

#include "engine/app/Console.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameCommands.h"
#include "game/core/GameStates.h"
#include "game/interaction/TouchListener.h"
#include "game/menus/MenuGetEnergyScript.h"
#include "game/puzzles/CanvasPanelBasic.h"
#include "game/puzzles/PanelFinger.h"

namespace gh {

namespace {
using eng::Console;

// Lists active objects that carry a TouchListener, with their world positions. The state is
// printed as 0 when there is no GameStates instance, so 0 alone doesn't prove that a stored state
// was read.
bool targets(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    for (eng::GameObject* go : eng::World::current().objects()) {
        if (!go->activeInHierarchy()) continue;
        const TouchListener* t = go->getComponent<TouchListener>();
        if (!t) continue;
        const GameStates* s = GameStates::Instance.get();
        const int state = s ? s->getGameStateValue(t->actionID) : 0;
        const eng::Vec3 p = go->transform().position();
        io.print(
            fmt::format("target {} state {} {:.2f} {:.2f} {:.2f}", go->name, state, p.x, p.y, p.z));
    }
    return true;
}

// Reports the error itself, so a caller that gets null just returns false.
CanvasPanelBasic* needPanel(Console::Io& io) {
    CanvasPanelBasic* p = CanvasPanelBasic::openPanel();
    if (!p) io.error("no panel is open");
    return p;
}

// Starts the finger and returns without waiting for it. The lambda shares ownership, which keeps
// the finger alive after this function ends. The done line is printed as the wait is set up, so it
// confirms that the command was accepted, not that the moves have finished.
bool play(Console::Io& io, CanvasPanelBasic* p, std::vector<PanelMove> moves, bool solving,
          const std::string& done) {
    auto finger = std::make_shared<PanelFinger>(p, std::move(moves), solving);
    io.waitUntil = [finger] { return finger->step(); };
    io.print(done);
    return true;
}

bool panel(const Console::Args& a, Console::Io& io) {
    if (a.empty()) {
        CanvasPanelBasic* p = CanvasPanelBasic::openPanel();
        if (!p) {
            io.print("panel none");
            return true;
        }
        std::string line = "panel " + p->typeName();
        const std::string st = p->panelState();
        if (!st.empty()) line += " " + st;
        // The solved mark goes last, after the panel's own state text, and a panel with no state
        // text adds no extra space.
        if (p->isCompleteMiniGame) line += " solved";
        io.print(line);
        return true;
    }
    const std::string& sub = a[0];
    if (sub == "close" && a.size() == 1) {
        CanvasPanelBasic* p = needPanel(io);
        if (!p) return false;
        p->clozePanel(0);
        io.print("panel close");
        return true;
    }
    if (sub == "touch" && a.size() == 2) {
        int i = 0;
        // The number is parsed before the panel is looked up, so a malformed one is reported even
        // when no panel is open.
        if (!Console::parseInt(a[1], i)) return io.error("panel touch I takes an element number");
        CanvasPanelBasic* p = needPanel(io);
        if (!p) return false;
        if (!p->elementPoint(i)) return io.error(fmt::format("the panel has no element {}", i));
        // A touch is a single move with a zero drag distance; the drag command differs only in
        // passing its own distance.
        return play(io, p, {{i, {0, 0}}}, false, "panel touch " + a[1]);
    }
    if (sub == "drag" && a.size() == 4) {
        int i = 0;
        float dx = 0, dy = 0;
        if (!Console::parseInt(a[1], i) || !Console::parseFloat(a[2], dx) ||
            !Console::parseFloat(a[3], dy))
            return io.error("panel drag I DX DY takes an element number and two numbers");
        CanvasPanelBasic* p = needPanel(io);
        if (!p) return false;
        if (!p->elementPoint(i)) return io.error(fmt::format("the panel has no element {}", i));
        return play(io, p, {{i, {dx, dy}}}, false, "panel drag " + a[1] + " " + a[2] + " " + a[3]);
    }
    if (sub == "solve" && a.size() == 1) {
        CanvasPanelBasic* p = needPanel(io);
        if (!p) return false;
        if (p->isCompleteMiniGame) return io.error("the panel is already solved");
        // The list is computed here only to refuse a panel that offers no moves. It isn't passed
        // on: the finger starts with an empty list and the solving flag set.
        if (p->solveMoves().empty()) return io.error("the panel has nothing to solve");
        return play(io, p, {}, true, "panel solve");
    }
    return false;
}
// The get-energy menu: its level counter, or a finger on one of its buttons.
bool getenergy(const Console::Args& a, Console::Io& io) {
    // The menu is looked up before the arguments, so without it even an unknown argument gives
    // this error.
    MenuGetEnergyScript* m = MenuGetEnergyScript::Instance.get();
    if (!m) return io.error("no get-energy menu here");
    if (a.empty()) {
        io.print(fmt::format("getenergy level {}", m->currMiniGameInd));
        return true;
    }
    if (a.size() != 1) return false;
    const char* name = a[0] == "game"   ? "MiniGameButton"
                       : a[0] == "ad"   ? "RewardAdButton"
                       : a[0] == "back" ? "Back"
                                        : nullptr;
    if (!name) return false;
    eng::GameObject* go = nullptr;
    for (auto* b : m->gameObject().getComponentsInChildren<eng::Button>())
        if (b->gameObject().name == name) go = &b->gameObject();
    if (!go) return io.error(std::string("the menu has no ") + name);
    const auto* rt = go->getComponent<eng::RectTransform>();
    // Press and release are issued together at the centre of the button's rect, converted to
    // screen coordinates.
    eng::Input::scripted().press(PanelFinger::kFingerId, rt->localToScreen(rt->rect().center()));
    eng::Input::scripted().release(PanelFinger::kFingerId);
    // The counter is shared because the lambda outlives this call and may be copied; copies must
    // count together. The wait is false on the first two checks and ends on the third, which
    // leaves time for the touch to be handled before the next command.
    auto frames = std::make_shared<int>(0);
    io.waitUntil = [frames] { return ++*frames > 2; };
    io.print("getenergy " + a[0]);
    return true;
}
}  // namespace

void registerPuzzleCommands() {
    Console::instance().add("getenergy", "getenergy [game | ad | back]", getenergy);
    Console::instance().add("targets", "targets", targets);
    Console::instance().add("panel", "panel [touch I | drag I DX DY | solve | close]", panel);
}

}  // namespace gh
