/*
 * Adds two things to GuardianKillVolume: protection while the control type is mouse, and an extra
 * strike attempt whenever the control type changes.
 */
#include "game/creatures/MouseZone1KillHeroTrigger.h"

#include "game/core/MyEventsNames.h"
#include "game/creatures/CreatureSupport.h"
#include "game/interaction/LocationManager.h"

namespace gh {

namespace {
EventListener changed(MouseZone1KillHeroTrigger* s) {
    return EventListener::bind<&MouseZone1KillHeroTrigger::gameControlTypeChanged>(s);
}
}  // namespace

void MouseZone1KillHeroTrigger::onEnable() {
    creature::listen(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, changed(this));
}

void MouseZone1KillHeroTrigger::onDisable() {
    creature::stopListening(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, changed(this));
    // This override replaces the base version, which is therefore called by name so that its own
    // work still runs.
    GuardianKillVolume::onDisable();
}

void MouseZone1KillHeroTrigger::gameControlTypeChanged(const std::string&, bool) {
    tryStrike();
}

bool MouseZone1KillHeroTrigger::heroProtected() const {
    const LocationManager* lm = LocationManager::Instance.get();
    // Without a LocationManager the hero counts as unprotected.
    return lm && lm->isEqualGameControlType(LocationManager::GameControlType::mouse);
}

}  // namespace gh
