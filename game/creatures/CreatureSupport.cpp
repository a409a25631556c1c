/*
 * Gives creature scripts short calls into the event bus, hero damage, game states, sound and
 * hints. Each helper looks its subsystem up at the time of the call and keeps nothing between
 * calls. When the subsystem is absent, queries answer false or 0 and actions do nothing, some with
 * a debug line.
 */
#include "game/creatures/CreatureSupport.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/core/IHintModel.h"
#include "game/core/IdecHealthHero.h"
#include "game/core/Seam.h"
#include "game/interaction/LocationManager.h"
#include "game/sound/SoundManager.h"

namespace gh::creature {

namespace {
// Null both without a location manager and with one whose idecHealth is empty; `call` only names
// the skipped action in the log.
IdecHealthHero* damageInterface(const char* call) {
    LocationManager* lm = LocationManager::Instance.get();
    IdecHealthHero* h = lm ? lm->idecHealth.get() : nullptr;
    if (!h) eng::log::debug("no hero damage interface yet: {} skipped", call);
    return h;
}
}  // namespace

void listen(const char* eventName, EventListener listener) {
    // Walks the world's objects for an active one with an enabled EventManager and registers
    // through it. The return after the first match matters: the listener has been moved from and
    // must not be used again.
    for (eng::GameObject* go : eng::World::current().objects()) {
        const auto* m = go->activeInHierarchy() ? go->getComponent<EventManager>() : nullptr;
        if (m && m->enabled()) {
            EventManager::StartListening(eventName, std::move(listener));
            return;
        }
    }
}

void stopListening(const char* eventName, const EventListener& listener) {
    EventManager::StopListening(eventName, listener);
}

void damageHero(decEnergyType type, eng::Transform* spawn) {
    if (IdecHealthHero* h = damageInterface("decHeroEnergyOnDamageEnemy"))
        h->decHeroEnergyOnDamageEnemy(type, spawn);
}

void dementorTake(eng::Transform* spawn) {
    if (IdecHealthHero* h = damageInterface("decEnergyOnDementorTake"))
        h->decEnergyOnDementorTake(spawn);
}

bool heroAlive() {
    const LocationManager* lm = LocationManager::Instance.get();
    return lm && lm->IsHeroAlive();
}

bool mantleWorn() {
    const GameSettings* gs = GameSettings::Instance.get();
    // haveMantiya is itself a state index, so the worn value is looked up through state().
    return gs && state(gs->haveMantiya) == 3;
}

// A missing store or a bad index reads as 0. The atronah tests for 1 or 2, so it then neither
// strikes nor dies.
int state(int ind) {
    const GameStates* g = GameStates::Instance.get();
    return g && g->isValidIndex(ind) ? g->getSettledGameStateValue(ind) : 0;
}

void setState(int ind, int value) {
    if (GameStates* g = GameStates::Instance.get())
        g->setGameStateValue(ind, value, true, true);
    else
        eng::log::debug("no game states: state {} := {} skipped", ind, value);
}

void playSound(int sInd) {
    if (SoundManager::IsValid()) SoundManager::PlaySound(sInd);
}

void playRandomSound(const std::vector<int>& sounds) {
    // An empty list has no index to draw.
    if (sounds.empty()) return;
    playSound(sounds[eng::Random::index(sounds.size())]);
}

void completeHint(int actionInd) {
    // -1 stands for no hint, and testing it first avoids a log line about the hint model.
    if (actionInd == -1) return;
    if (IHintModel* h = Seam<IHintModel>::get("completeAction")) h->completeAction(actionInd, true);
}

void faceHorizontally(eng::Transform& body, const eng::Vec3& target) {
    const eng::Vec3 p = body.position();
    // Taking the body's own height keeps it upright: from (0, 1, 0), a target at (3, 5, 4) becomes
    // (3, 1, 4).
    const eng::Vec3 at(target.x, p.y, target.z);
    // A target straight above or below leaves no horizontal direction, so the body keeps its
    // heading.
    if (glm::length(at - p) < 0.00001f) return;
    body.lookAt(at);
}

}  // namespace gh::creature
