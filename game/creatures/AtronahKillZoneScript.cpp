/*
 * Ties the volume to the hero's control type: each change of type tries a strike at once, and the
 * mantiya type counts as protection.
 */
#include "game/creatures/AtronahKillZoneScript.h"

#include "game/core/MyEventsNames.h"
#include "game/creatures/CreatureSupport.h"
#include "game/interaction/LocationManager.h"

namespace gh {

namespace {
// Builds an equal delegate on each call, which is how onDisable() finds the listener that
// onEnable() added.
EventListener changed(AtronahKillZoneScript* s) {
    return EventListener::bind<&AtronahKillZoneScript::gameControlTypeChanged>(s);
}
}  // namespace

void AtronahKillZoneScript::onEnable() {
    creature::listen(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, changed(this));
}

void AtronahKillZoneScript::onDisable() {
    creature::stopListening(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, changed(this));
    GuardianKillVolume::onDisable();
}

void AtronahKillZoneScript::gameControlTypeChanged(const std::string&, bool) {
    tryStrike();
}

bool AtronahKillZoneScript::heroProtected() const {
    const LocationManager* lm = LocationManager::Instance.get();
    // With no location manager the hero counts as unprotected.
    return lm && lm->isEqualGameControlType(LocationManager::GameControlType::mantiya);
}

}  // namespace gh
