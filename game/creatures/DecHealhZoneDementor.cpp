/*
 * Drains the hero's energy once a second while they stand in the dementor's outer volume without
 * the mantle. Trigger calls record whether the hero is inside, and mantle and state events switch
 * the drain on and off in between. An endless clock sequence does the taking and looks only at
 * isDecHealth, so the event handlers never touch the timing.
 */
#include "game/creatures/DecHealhZoneDementor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/creatures/CreatureSupport.h"
#include "game/creatures/DementorKillZoneScript.h"
#include "game/creatures/HeroDecHealthDementorScript.h"
#include "game/locations/LocationScript1.h"

namespace gh {

namespace {
// These helpers build the same binding for listening and for stopping, so both name the same
// method and object.
EventListener odel(DecHealhZoneDementor* s) {
    return EventListener::bind<&DecHealhZoneDementor::mantiyaOdel>(s);
}
EventListener snyal(DecHealhZoneDementor* s) {
    return EventListener::bind<&DecHealhZoneDementor::mantiyaSnyal>(s);
}
EventListener stateChanged(DecHealhZoneDementor* s) {
    return EventListener::bind<&DecHealhZoneDementor::dementorStateChanged>(s);
}
}  // namespace

eng::Transform* DecHealhZoneDementor::spawnAfterDeadPos() const {
    const DementorKillZoneScript* k = demKillZoneScript.get();
    return k ? k->spawnHeroPosAfterKill.get() : nullptr;
}

void DecHealhZoneDementor::onEnable() {
    // The event name is the state index as text, 57 becoming "57". It is stored so that onDisable
    // unsubscribes under the name used here.
    stateEvent_ = std::to_string(dementorActionID);
    creature::listen(MyEventsNames::MANTIYA_ODEL, odel(this));
    creature::listen(MyEventsNames::MANTIYA_SNYAL, snyal(this));
    creature::listen(stateEvent_.c_str(), stateChanged(this));
}

void DecHealhZoneDementor::onDisable() {
    creature::stopListening(MyEventsNames::MANTIYA_ODEL, odel(this));
    creature::stopListening(MyEventsNames::MANTIYA_SNYAL, snyal(this));
    EventManager::StopListening(stateEvent_, stateChanged(this));
}

void DecHealhZoneDementor::start() {
    if (eng::GameObject* g = decHealthSoundGO.get()) g->setActive(false);
    startSequence(drainClock());
}

// Runs for the zone's whole life and is not reset on entry, so the first tick comes within
// a second of the drain starting.
eng::Sequence DecHealhZoneDementor::drainClock() {
    for (;;) {
        co_await eng::seconds(tickSeconds);
        if (isDecHealth) creature::dementorTake(spawnAfterDeadPos());
    }
}

bool DecHealhZoneDementor::dementorDead() const {
    return creature::state(dementorActionID) == dementorDeadState;
}

void DecHealhZoneDementor::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("hero") || dementorDead()) return;
    // Recorded even when the mantle is worn, so that taking it off inside the zone can start the
    // drain.
    inDecHealthZone = true;
    if (DementorKillZoneScript* k = demKillZoneScript.get()) k->heroEnterDecHealthTrigger();
    if (!creature::mantleWorn()) startDraining();
}

void DecHealhZoneDementor::onTriggerExit(eng::Collider& other) {
    if (!other.gameObject().compareTag("hero")) return;
    inDecHealthZone = false;
    stopDraining();
    if (!dementorDead())
        if (DementorKillZoneScript* k = demKillZoneScript.get()) k->heroExitDecHealthTrigger();
}

void DecHealhZoneDementor::mantiyaOdel(const std::string&, bool) {
    // inDecHealthZone stays set, which lets the drain resume when the mantle comes off.
    if (isDecHealth) stopDraining();
}

void DecHealhZoneDementor::mantiyaSnyal(const std::string&, bool) {
    if (inDecHealthZone) startDraining();
}

void DecHealhZoneDementor::dementorStateChanged(const std::string&, bool) {
    if (dementorDead() && inDecHealthZone) {
        stopDraining();
        // Without this, taking the mantle off beside a dead dementor would start the drain again.
        inDecHealthZone = false;
    }
}

// The lookup result is kept, and a failed lookup is tried again on the next call.
HeroDecHealthDementorScript* DecHealhZoneDementor::heroEffect() {
    if (!heroDecHealth)
        if (const LocationScript1* l = LocationScript1::Instance.get())
            if (eng::GameObject* hero = l->heroGO.get())
                heroDecHealth = hero->getComponent<HeroDecHealthDementorScript>();
    return heroDecHealth.get();
}

void DecHealhZoneDementor::startDraining() {
    if (HeroDecHealthDementorScript* h = heroEffect()) {
        const eng::Transform* t = targrtDemPos.get();
        h->startDecHealth(t ? t->position() : transform().position());
    }
    if (eng::GameObject* g = decHealthSoundGO.get()) g->setActive(true);
    isDecHealth = true;
}

void DecHealhZoneDementor::stopDraining() {
    // Also reached on exit when the mantle prevented any drain, so endDecHealth can come without a
    // matching start.
    if (HeroDecHealthDementorScript* h = heroEffect()) h->endDecHealth();
    if (eng::GameObject* g = decHealthSoundGO.get()) g->setActive(false);
    isDecHealth = false;
}

}  // namespace gh
