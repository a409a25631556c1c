/*
 * Checks the pattern after a press and writes the outcome to the portal's game state: 2 for a
 * match, 1 otherwise. The matching comes from the base lock, and door and eye change through
 * onShownOpened. A match also completes the hint action and may bring up a message.
 */
#include "game/locations/DoorPortalScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStates.h"
#include "game/core/IHintModel.h"
#include "game/core/IInGameUi.h"
#include "game/core/Seam.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {

constexpr int monologFirstPortal = 156;  // monolog_65

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->setActive(on);
}

}  // namespace

void DoorPortalScript::setPortalState(int v) {
    GameStates* st = GameStates::Instance.get();
    // An unset portal, still at index -1, is left out here; start has already logged it.
    if (st && st->isValidIndex(portalDoorStateInd))
        st->setGameStateValue(portalDoorStateInd, v, true, true);
}

void DoorPortalScript::start() {
    GameStates* st = GameStates::Instance.get();
    if (!st || !st->isValidIndex(portalDoorStateInd))
        eng::log::error("DoorPortalScript on {}: no state {} to open", gameObject().name,
                        portalDoorStateInd);
    startLock(portalDoorStateInd);
}

void DoorPortalScript::pressed() {
    if (!matches()) {
        // The door shuts at once, even when no state can be written.
        setActive(doorsGO, false);
        setPortalState(1);
        return;
    }
    if (actionInd != -1)
        if (IHintModel* h = Seam<IHintModel>::get("completeAction"))
            h->completeAction(actionInd, true);
    // Shown open before the state says so, so its announcement finds nothing left to do.
    showOpened(true);
    setPortalState(2);
    // State 156 moves from 1 to 2 together with the message, so solving the lock again finds 2 and
    // stays quiet.
    if (GameStates* st = GameStates::Instance.get();
        st && st->getSettledGameStateValue(monologFirstPortal) == 1) {
        st->setGameStateValue(monologFirstPortal, 2, true, true);
        if (IInGameUi* ui = Seam<IInGameUi>::get("showMonologMsg")) ui->showMonologMsg(65);
    }
    SoundManager::PlaySound(67);
}

void DoorPortalScript::onShownOpened(bool open) {
    setActive(doorsGO, open);
    setActive(glazGO, !open);
}

}  // namespace gh
