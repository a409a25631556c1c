/*
 * Forwards the hero's HUD calls to the current in-game UI manager, which is looked up again on
 * each call, so nothing here holds on to it.
 */
#include "game/hero/HeroUi.h"

#include "engine/core/Log.h"
#include "game/ui/InGameUiManager.h"

namespace gh::heroUi {

namespace {
InGameUiManager* hud(const char* call) {
    InGameUiManager* m = InGameUiManager::Instance.get();
    if (!m) eng::log::debug("no in-game UI: {} skipped", call);
    return m;
}
}  // namespace

// Asked every physics step: no log line when there is no HUD.
eng::Vec2 inputVector() {
    const InGameUiManager* m = InGameUiManager::Instance.get();
    return m ? m->getInputVector() : eng::Vec2{0.0f};
}

// Without a HUD this is skipped silently, unlike the calls generated below.
void listenForHandRay3d(const std::string& objName, TouchListener* target) {
    if (InGameUiManager* m = InGameUiManager::Instance.get())
        m->listenForHandRay3d(objName, target);
}

// #op turns the method's name into the log text, so resetJoystick logs "no in-game UI:
// resetJoystick skipped". It fits only methods without arguments.
#define GH_HUD_CALL(op)                             \
    void op() {                                     \
        if (InGameUiManager* m = hud(#op)) m->op(); \
    }
GH_HUD_CALL(resetJoystick)
GH_HUD_CALL(showGuideOnStartRotate)
GH_HUD_CALL(hideGuideOnStartRotate)
GH_HUD_CALL(showGuideOnStartMove)
GH_HUD_CALL(hideGuideOnStartMove)
GH_HUD_CALL(showMouseMagicCantUp)
GH_HUD_CALL(hideMouseMagicCantUp)
GH_HUD_CALL(showPanelHeroWakeUpOnStart)
GH_HUD_CALL(showGameControl)
GH_HUD_CALL(hideGameControl)
#undef GH_HUD_CALL

}  // namespace gh::heroUi
