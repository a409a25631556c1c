/*
 * Starts a game space on awake unless GameStates already has a table, which is taken as the sign
 * that one is running.
 */
#include "game/locations/GameSpaceStarter.h"

#include "engine/core/Log.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"

namespace gh {

void GameSpaceStarter::awake() {
    GameSettings* s = GameSettings::Instance.get();
    GameStates* gs = GameStates::Instance.get();
    if (!s || !gs) {
        eng::log::error("GameSpaceStarter: no game managers before '{}' in the scene", name());
        return;
    }
    if (gs->hasTable()) return;  // the main menu started a space already
    // The range check must come before the cast below, which would accept a number that names no
    // space.
    if (space < 0 || space >= GameSettings::getSpasesCount()) {
        eng::log::error("GameSpaceStarter on '{}': no game space {}", name(), space);
        return;
    }
    s->initStatesHintsInventoryOnStartGame(static_cast<GameSettings::gameSpacesInd>(space));
}

}  // namespace gh
