/*
 * Switches a fire object on when the hero enters and off again some time after a HERO_DEAD_IN_FIRE
 * event. With isActiveByHero false neither happens, and the fire stays as startState set it.
 */
#include "game/creatures/OgnemetZoneBtnScrippt.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/MyEventsNames.h"
#include "game/creatures/CreatureSupport.h"

namespace gh {

namespace {
EventListener dead(OgnemetZoneBtnScrippt* s) {
    return EventListener::bind<&OgnemetZoneBtnScrippt::heroDeadInFire>(s);
}
}  // namespace

void OgnemetZoneBtnScrippt::onEnable() {
    creature::listen(MyEventsNames::HERO_DEAD_IN_FIRE, dead(this));
}

void OgnemetZoneBtnScrippt::onDisable() {
    creature::stopListening(MyEventsNames::HERO_DEAD_IN_FIRE, dead(this));
}

void OgnemetZoneBtnScrippt::start() {
    setFire(startState);
}

void OgnemetZoneBtnScrippt::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject().compareTag("hero") && isActiveByHero) setFire(true);
}

// The arguments are not looked at, so each listening volume starts its own wait, whichever fire
// the hero died in.
void OgnemetZoneBtnScrippt::heroDeadInFire(const std::string&, bool) {
    startSequence(rearm());
}

eng::Sequence OgnemetZoneBtnScrippt::rearm() {
    co_await eng::seconds(rearmSeconds);
    // Tested after the wait, so the value at that moment counts.
    if (isActiveByHero) setFire(false);
}

void OgnemetZoneBtnScrippt::setFire(bool on) {
    if (eng::GameObject* g = activeStateContainerGO.get()) g->setActive(on);
}

}  // namespace gh
