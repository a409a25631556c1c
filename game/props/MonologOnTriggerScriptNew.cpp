/*
 * Shows a monologue when the hero enters the trigger in a listed state, then optionally sets a new
 * state.
 */
#include "game/props/MonologOnTriggerScriptNew.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/core/GameStates.h"
#include "game/core/IInGameUi.h"
#include "game/core/Seam.h"

namespace gh {

void MonologOnTriggerScriptNew::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("hero")) return;
    // An empty statesAr matches no state, so nothing is shown and the state is not changed either.
    if (std::find(statesAr.begin(), statesAr.end(), getState()) == statesAr.end()) return;
    if (IInGameUi* ui = Seam<IInGameUi>::get("showMonologMsg")) ui->showMonologMsg(monologInd);
    if (needChangeState && GameStates::Instance)
        GameStates::Instance->setGameStateValue(actionID, newState, true, true);
}

}  // namespace gh
