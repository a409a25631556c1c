/*
 * Adds a console command that presses a touch target by object name. It first asks the target
 * which button set it offers at that moment, then either prints that set or, when a press is
 * named, checks the press against it and calls the matching method on the target. Malformed
 * arguments return false, while failed lookups and presses that are not offered go through
 * io.error.
 */
#include "engine/app/Console.h"
#include "game/GameCommands.h"
#include "game/interaction/LocationManager.h"
#include "game/interaction/TouchListener.h"

namespace gh {

namespace {
using eng::Console;
using UI = TouchListener::TouchTypeToUI;

// Whether the HUD shows the pressed button for the offered button set.
bool offers(UI shown, const std::string& press) {
    // The hand press fits two sets, and break and solve share one, so this is not a one-to-one
    // match; with UI::none nothing fits.
    if (press == "hand") return shown == UI::handUI || shown == UI::doorUI;
    if (press == "heal") return shown == UI::healUI;
    return (press == "break" || press == "solve") && shown == UI::solveOrBreakUI;
}

bool touch(const Console::Args& a, Console::Io& io) {
    if (a.empty() || a.size() > 2) return false;
    const std::string& name = a[0];
    if (a.size() == 2 && a[1] != "hand" && a[1] != "heal" && a[1] != "break" && a[1] != "solve")
        return false;
    eng::GameObject* go = eng::GameObject::find(name);
    if (!go) return io.error("no active object \"" + name + "\"");
    TouchListener* target = go->getComponent<TouchListener>();
    if (!target) return io.error("\"" + name + "\" has no touch target");
    // In the mouse form or with the freezing ball in hand the HUD ignores the crosshair.
    const LocationManager* lm = LocationManager::Instance.get();
    const bool handUsable = !lm || lm->isGameControlModeForUseHand();
    // Stays none when the hand is unusable or the target does not call back; a press is then
    // refused with an error.
    UI shown = UI::none;
    if (handUsable)
        target->updateTouchObjState([&](UI t) { shown = t; }, [](float) {}, [](float) {});
    if (a.size() == 1) {
        io.print("button " + name + " " + TouchListener::buttonName(shown));
        return true;
    }
    const std::string& press = a[1];
    if (!offers(shown, press))
        return io.error("\"" + name + "\" offers no " + press + " button (button " +
                        TouchListener::buttonName(shown) + ")");
    if (press == "hand")
        target->UseHandPressed();
    else if (press == "heal")
        target->healPressed();
    else if (press == "break")
        target->breakPressed();
    else
        target->solvePressed();
    io.print("touch " + name + " " + press);
    return true;
}
}  // namespace

void registerInteractionCommands() {
    Console::instance().add("touch", "touch NAME [hand|heal|break|solve]", touch);
}

}  // namespace gh
