/*
 * Console commands that work the in-game interface and print what it shows: drag the stick, press
 * a button, tap an inventory cell, read the aimed target or the item in hand. Each handler checks
 * its arguments and reaches the HUD or panel through InGameUiManager::Instance, then acts or
 * reports an error. Work that spans several frames is left in io.waitUntil, a check that returns
 * false until the command is done. registerInGameUiCommands() hands the handlers to the console.
 */
#include <fmt/format.h>

#include <memory>

#include "engine/app/Console.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameCommands.h"
#include "game/hero/FixedJoystick.h"
#include "game/interaction/GameControlScript.h"
#include "game/inventory/InvInHandScript.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/cellPanelScript.h"
#include "game/inventory/cellScript.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
using eng::Console;
using UI = TouchListener::TouchTypeToUI;

// Scripted fingers of the console, apart from any a test or the window uses.
constexpr int kJoystickFinger = 9;
// Differs from the joystick's finger, so a tap on a cell cannot move or end a hold made with
// finger 9.
constexpr int kTapFinger = 8;
// Frames a scripted tap waits for its target to take presses (a panel fading in).
constexpr int kTapPatience = 60;

double now() {
    return eng::World::current().clock().unscaledTime;
}

// Reports the error itself, so a caller that gets null only has to return false.
GameControlScript* hudOrError(Console::Io& io) {
    InGameUiManager* ui = InGameUiManager::Instance.get();
    GameControlScript* hud = ui ? ui->hud() : nullptr;
    if (!hud) io.error("no control HUD in this scene");
    return hud;
}

bool joystick(const Console::Args& a, Console::Io& io) {
    GameControlScript* hud = hudOrError(io);
    if (!hud) return false;
    FixedJoystick* j = hud->joystick();
    if (!j) return io.error("the HUD has no joystick");
    if (a.empty()) {
        io.print(fmt::format("joystick {:.3f} {:.3f}", j->inputVector.x, j->inputVector.y));
        return true;
    }
    float x, y, seconds;
    if (a.size() != 3) return false;
    if (!Console::parseFloat(a[0], x) || !Console::parseFloat(a[1], y) ||
        !Console::parseFloat(a[2], seconds) || seconds < 0)
        return io.error("joystick X Y SECONDS takes three numbers, SECONDS 0 or more");
    // Without this the drag would go to a stick that cannot take it, and the command would still
    // report a hold.
    if (!hud->isShown() || !j->isActive) return io.error("the joystick is hidden");
    // A real drag: down on the stick's centre, then over to the point that gives (x, y).
    auto& in = eng::Input::scripted();
    in.press(kJoystickFinger, j->screenPointFor(eng::Vec2(0.0f)));
    in.move(kJoystickFinger, j->screenPointFor(eng::Vec2(x, y)));
    io.print(fmt::format("joystick hold {} {} {}", a[0], a[1], a[2]));
    const double until = now() + seconds;
    // Shared because the lambda runs after this function has returned and its own by-value
    // captures are const.
    auto released = std::make_shared<bool>(false);
    io.waitUntil = [until, released] {
        if (*released) return true;
        // The small margin forgives rounding in the sum of start time and seconds, so a hold does
        // not run on for an extra frame.
        if (now() < until - 1e-9) return false;
        eng::Input::scripted().release(kJoystickFinger);
        *released = true;
        return false;  // one more frame, so the release has landed
    };
    return true;
}

bool aimed(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    GameControlScript* hud = hudOrError(io);
    if (!hud) return false;
    const bool any = hud->currTouchListener.get() && !hud->currTouchObjName.empty();
    io.print(std::string("aimed ") + (any ? hud->currTouchObjName : "none") + " " +
             TouchListener::buttonName(hud->touchType));
    return true;
}

// The button of the HUD under `root` whose click is bound to `op`.
eng::Button* boundButton(eng::GameObject* root, const std::string& op) {
    if (!root) return nullptr;
    // The first button with a matching op wins, and one match among several bound calls is enough.
    // Only the op's name is compared, not its component, so the choice of root decides which
    // button is meant.
    for (eng::Button* b : root->getComponentsInChildren<eng::Button>(true))
        for (const auto& c : b->onClick.bound)
            if (c.op && c.op->name == op) return b;
    return nullptr;
}

bool press(const Console::Args& a, Console::Io& io) {
    if (a.size() != 1) return false;
    GameControlScript* hud = hudOrError(io);
    if (!hud) return false;
    const std::string& what = a[0];
    eng::Button* b = nullptr;
    if (what == "hand")
        b = boundButton(hud->handUIBtnGO.get(), "pressedHandUIBtnGO");
    else if (what == "door")
        b = boundButton(hud->doorUIBtnGO.get(), "pressedHandUIBtnGO");
    else if (what == "heal")
        b = boundButton(hud->healUIBtnGO.get(), "pressedHealUIBtnGO");
    else if (what == "break")
        b = boundButton(hud->solveOrBreakUIBtnContGO.get(), "pressedBreakUIBtnGO");
    else if (what == "solve")
        b = boundButton(hud->solveOrBreakUIBtnContGO.get(), "pressedSolveUIBtnGO");
    else if (what == "inventory")
        b = boundButton(&hud->gameObject(), "pressedShowCellPanel");
    else if (what == "close") {
        // The close button belongs to the inventory panel rather than the HUD, so the search
        // starts there.
        InGameUiManager* ui = InGameUiManager::Instance.get();
        cellPanelScript* panel = ui ? ui->cellPanel() : nullptr;
        b = panel ? boundButton(&panel->gameObject(), "pressedCloze") : nullptr;
    } else
        return false;
    if (!b) return io.error("the HUD has no " + what + " button");
    if (!b->gameObject().activeInHierarchy())
        return io.error(std::string("the HUD shows no ") + what + " button (button " +
                        TouchListener::buttonName(hud->touchType) + ")");
    if (!b->isInteractable()) return io.error("the " + what + " button takes no presses now");
    // Calls the button directly, with no finger or raycast involved; that is why the checks for a
    // missing, hidden or disabled button are made above, each with its own message.
    b->press();
    io.print("press " + what);
    return true;
}

bool cell(const Console::Args& a, Console::Io& io) {
    int n;
    if (a.size() != 1) return false;
    if (!Console::parseInt(a[0], n)) return io.error("\"" + a[0] + "\" is not a cell number");
    InGameUiManager* ui = InGameUiManager::Instance.get();
    cellPanelScript* panel = ui ? ui->cellPanel() : nullptr;
    if (!panel) return io.error("no inventory panel in this scene");
    cellScript* c = panel->cell(n);
    if (!c) return io.error("no cell " + a[0]);
    if (!panel->isShown()) {
        // ui cannot be null here, since panel was obtained from it. The HUD's own button is
        // preferred when it could be pressed now; otherwise the manager is asked directly, so the
        // command also works while the HUD is hidden.
        GameControlScript* hud = ui->hud();
        eng::Button* open = hud ? boundButton(&hud->gameObject(), "pressedShowCellPanel") : nullptr;
        if (open && open->isActiveAndEnabled() && open->isInteractable())
            open->press();
        else
            ui->showCellPanelPressed();
    }
    // A finger down on the cell, once the panel takes presses, then up again.
    eng::Ref<cellScript> target(c);
    // Below 60 this counts checks that missed; 61 means the tap has been sent. The next check
    // raises it to 62 and waits once more, and the one after that reaches 63 and ends the command.
    auto step = std::make_shared<int>(0);
    io.print("cell " + a[0]);
    io.waitUntil = [target, step] {
        // The cell may be destroyed during the wait, and then there is nothing left to tap.
        cellScript* cs = target.get();
        if (!cs) return true;
        auto* rt = cs->gameObject().getComponent<eng::RectTransform>();
        // Worked out again at each check, because the panel may still be moving.
        const eng::Vec2 at = rt ? rt->localToScreen(rt->rect().center()) : eng::Vec2(0.0f);
        if (*step < kTapPatience) {
            eng::EventSystem* es = eng::EventSystem::current();
            eng::GameObject* hit = es ? es->raycast(at) : nullptr;
            // A hit on the cell or on something inside it counts. Another element in front makes
            // this a miss, just as it would stop a real finger.
            if (hit && (hit == &cs->gameObject() || hit->transform().isChildOf(&cs->transform()))) {
                eng::Input::scripted().press(kTapFinger, at);
                eng::Input::scripted().release(kTapFinger);
                *step = kTapPatience + 1;
            } else if (++*step == kTapPatience) {
                // This runs after cell() has returned and holds no Io, so the message goes to the
                // console itself.
                Console::instance().out("error: cell " + std::to_string(cs->ind) +
                                        " takes no presses");
                return true;
            }
            return false;
        }
        // Down lands in one frame, up in the next.
        return ++*step > kTapPatience + 2;
    };
    return true;
}

bool hand(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    InGameUiManager* ui = InGameUiManager::Instance.get();
    const InvInHandScript* slot = ui ? ui->hudHandSlot() : nullptr;
    if (!slot) return io.error("no hand slot in this scene");
    // Item 0 is printed with amount 0 whatever amount the slot reports, giving "hand 0 0".
    const int item = slot->shownItem();
    io.print("hand " + std::to_string(item) + " " +
             std::to_string(item == 0 ? 0 : slot->shownAmount()));
    return true;
}
}  // namespace

// Each entry pairs a name and a usage text with its handler. The usage is separate text, so a new
// word accepted by press() has to be added here as well.
void registerInGameUiCommands() {
    Console& c = Console::instance();
    c.add("joystick", "joystick [X Y SECONDS]", joystick);
    c.add("aimed", "aimed", aimed);
    c.add("press", "press hand|door|heal|break|solve|inventory|close", press);
    c.add("cell", "cell N", cell);
    c.add("hand", "hand", hand);
}

}  // namespace gh
