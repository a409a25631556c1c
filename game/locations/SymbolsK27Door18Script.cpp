/*
 * Compares the panel with the pattern after each flip and moves the door's state between 1 and 2
 * when the two disagree. A flip that leaves them in agreement, such as a half-finished pattern on
 * a shut door, changes nothing.
 */
#include "game/locations/SymbolsK27Door18Script.h"

#include "engine/time/Sequence.h"
#include "game/core/GameStates.h"
#include "game/core/IHintModel.h"
#include "game/core/Seam.h"

namespace gh {

namespace {

int doorValue() {
    return GameStates::Instance
               ? GameStates::Instance->getSettledGameStateValue(SymbolsK27Door18Script::doorState)
               : 1;
}

void setDoor(int v) {
    if (GameStates::Instance)
        GameStates::Instance->setGameStateValue(SymbolsK27Door18Script::doorState, v, true, true);
}

// A lock that just changed ignores presses for a moment, so a tap too many does not undo it.
eng::Sequence lockout(SymbolsK27Door18Script* s) {
    co_await eng::seconds(2.5f);
    s->mayTouch = true;
}

}  // namespace

void SymbolsK27Door18Script::start() {
    startLock(doorState);
}

void SymbolsK27Door18Script::pressed() {
    const bool match = matches();
    const int door = doorValue();
    if (match && door == 1) {
        mayTouch = false;
        startSequence(lockout(this));
        // Comes before setDoor so that the state event finds the opened look already shown and
        // does not redraw it.
        showOpened(true);
        setDoor(2);
        if (IHintModel* h = Seam<IHintModel>::get("completeAction"))
            h->completeAction(openHint, true);
    } else if (!match && door == 2) {
        mayTouch = false;
        startSequence(lockout(this));
        setDoor(1);
    }
}

}  // namespace gh
