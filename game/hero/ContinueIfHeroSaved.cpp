/*
 * Sets the new-game flag at awake from whether preferences hold a hero position for the space. It
 * needs both game managers to exist already, and code that reads the flag must run later.
 */
#include "game/hero/ContinueIfHeroSaved.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"

namespace gh {

void ContinueIfHeroSaved::awake() {
    GameSettings* s = GameSettings::Instance.get();
    const GameStates* gs = GameStates::Instance.get();
    if (!s || !gs) {
        eng::log::error("ContinueIfHeroSaved: no game managers before '{}' in the scene", name());
        return;
    }
    if (gs->hasTable()) return;  // the main menu chose
    const std::string& spaceName = GameSettings::getSpaceNameByInd(space);
    if (spaceName.empty()) {
        eng::log::error("ContinueIfHeroSaved on '{}': no game space {}", name(), space);
        return;
    }
    // Only the key's presence counts, so a saved coordinate of 0 still continues the game.
    s->isStartNewGame = !eng::Prefs::instance().hasKey("posHeroX" + spaceName);
    eng::log::info("game space {}: {} game", space, s->isStartNewGame ? "new" : "continued");
}

}  // namespace gh
