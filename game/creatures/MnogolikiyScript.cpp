/*
 * Runs one hunting creature as a small state machine held in isHuntMode, mayStartHunt, isGoNow and
 * striking_. Each frame update looks for the hero with rays, and huntUpdate uses the result to
 * start a hunt, refresh the path, strike or notice an arrival. Two sequences carry the timed
 * parts: one gives up a hunt when the hero stays out of sight, the other plays out a blow and
 * sends the body back to stayPoint. Freezing is handed to MnogolikMainScript.
 */
#include "game/creatures/MnogolikiyScript.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/time/Scheduler.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/MyEventsNames.h"
#include "game/creatures/CreatureSupport.h"
#include "game/creatures/MnogolikMainScript.h"
#include "game/creatures/MnogolikTrigger.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
EventListener muteListener(MnogolikiyScript* s) {
    return EventListener::bind<&MnogolikiyScript::soundMuteChanged>(s);
}
EventListener volumeListener(MnogolikiyScript* s) {
    return EventListener::bind<&MnogolikiyScript::soundVolumeChanged>(s);
}
}  // namespace

void MnogolikiyScript::onEnable() {
    creature::listen(MyEventsNames::SOUND_MUTE_CHANGED, muteListener(this));
    creature::listen(MyEventsNames::SOUND_VOLUME_CHANGED, volumeListener(this));
}

void MnogolikiyScript::onDisable() {
    creature::stopListening(MyEventsNames::SOUND_MUTE_CHANGED, muteListener(this));
    creature::stopListening(MyEventsNames::SOUND_VOLUME_CHANGED, volumeListener(this));
    // A hidden body (frozen) keeps no timers: they would wake it up again.
    stopContinueHuntCoroutine = {};
    striking_ = false;
}

void MnogolikiyScript::start() {
    if (eng::NavMeshAgent* a = navMeshAgent.get()) a->setEnabled(true);
    setSpeed(navStopSpeed);
    // A ray stops at the first thing it meets, so layers left in this mask can hide the hero. A
    // name that gives a negative index is skipped.
    layerMask = eng::Layers::everything() & ~eng::Layers::bit(eng::Layers::IgnoreRaycast);
    for (const char* name : {"Enemy", "heroPortalActivateCollider"}) {
        const int l = eng::Layers::nameToLayer(name);
        if (l >= 0) layerMask &= ~eng::Layers::bit(l);
    }
    // Read before playLoop, which uses the flag to decide whether to start the clip.
    isSoundMuted = SoundManager::IsValid() && SoundManager::isSoundMuted();
    playLoop(clipStoit);
}

void MnogolikiyScript::update() {
    huntUpdate();
    if (!mayStartHunt)
        if (eng::Transform* h = heroTransform.get())
            creature::faceHorizontally(transform(), h->position());
}

// Climbs the parents, so a hit on a child of the hero counts as the hero.
bool MnogolikiyScript::isHero(const eng::Transform* t) const {
    const eng::Transform* hero = heroTransform.get();
    for (; t && hero; t = t->parent())
        if (t == hero) return true;
    return false;
}

void MnogolikiyScript::scanForHero() {
    isHeroRayHit = false;
    const eng::Transform* hero = heroTransform.get();
    if (!hero) return;
    const eng::Vec3 eye = transform().position() + eng::Vec3(0, eyeHeight, 0);
    float result = -1;
    // One ray goes to the hero's origin and one half a unit above it. Either is enough, so a low
    // obstacle covering only the origin does not break the sight.
    for (const eng::Vec3& target : {hero->position(), hero->position() + eng::Vec3(0, 0.5f, 0)}) {
        const eng::Vec3 d = target - eye;
        if (glm::length(d) < 0.00001f) continue;
        eng::RaycastHit hit;
        // Zones and volumes do not hide the hero; walls do.
        if (eng::Physics::raycast(eye, glm::normalize(d), hit, huntDist, layerMask,
                                  eng::QueryTriggers::Ignore) &&
            isHero(hit.transform()))
            result = hit.distance;
    }
    isHeroRayHit = result >= 0;
}

void MnogolikiyScript::huntUpdate() {
    scanForHero();
    eng::Transform* hero = heroTransform.get();
    if (isHuntMode) {
        // The timer starts when sight is lost and is not restarted while it runs. The path keeps
        // following the hero meanwhile, so a hero seen again within giveUpTime is still being
        // chased.
        if (!isHeroRayHit && !stopContinueHuntCoroutine.running())
            stopContinueHuntCoroutine = startSequence(giveUpTimer());
        else if (isHeroRayHit)
            cancelGiveUp();
        // The old value is compared: counting from 0, the test passes on the fifth frame, when it
        // is 4. So a hunt refreshes its path every fifth frame rather than on each one.
        if (huntIncCounter++ == 4) {
            huntIncCounter = 0;
            setDestination(hero);
        }
        if (hero && glm::length(hero->position() - transform().position()) < strikeDist) strike();
    } else if (isHeroRayHit && creature::heroAlive() && mayStartHunt) {
        startHunt();
    }
    eng::NavMeshAgent* a = navMeshAgent.get();
    // isGoNow makes an arrival count once. With a stoppingDistance of 1, for example, the body has
    // arrived when less than 1.2 remains; a path still pending is not judged.
    if (isGoNow && a && !a->pathPending() && a->stoppingDistance + 0.2f > a->remainingDistance()) {
        isGoNow = false;
        playLoop(clipStoit);
        setIntPar(0);
        setSpeed(navStopSpeed);
    }
}

void MnogolikiyScript::startHunt() {
    isHuntMode = true;
    setIntPar(1);
    setSpeed(navGoSpeed);
    isGoNow = true;
    huntIncCounter = 0;
    playLoop(clipIdet);
    setDestination(heroTransform.get());
    cancelGiveUp();
    creature::playRandomSound(rikSounds);
}

void MnogolikiyScript::strike() {
    // Until strikeSequence sets mayStartHunt again, huntUpdate can start no hunt and update keeps
    // the body turned to the hero.
    isHuntMode = false;
    mayStartHunt = false;
    setIntPar(2);
    setSpeed(navStopSpeed);
    isGoNow = false;
    playLoop(clipStoit);
    startSequence(strikeSequence());
    if (eng::Transform* h = heroTransform.get())
        creature::faceHorizontally(transform(), h->position());
    // Distance alone triggers a blow, so it can begin with the hero out of sight and the timer
    // running. Left alone, the timer could send the body walking in the middle of the blow.
    cancelGiveUp();
}

void MnogolikiyScript::cancelGiveUp() {
    if (stopContinueHuntCoroutine.running()) stopSequence(stopContinueHuntCoroutine);
    stopContinueHuntCoroutine = {};
}

eng::Sequence MnogolikiyScript::giveUpTimer() {
    co_await eng::seconds(giveUpTime);
    // mayStartHunt stays true, so seeing the hero on the way back starts a new hunt.
    isHuntMode = false;
    setIntPar(1);
    setSpeed(navGoSpeed);
    isGoNow = true;
    setDestination(stayPoint.get());
    stopContinueHuntCoroutine = {};
    playLoop(clipIdet);
}

// Timeline from the start of the blow: sound at 0.2 seconds, damage at 0.6, intPar back to 0 at
// 1.1, and at 2.1 the walk to stayPoint begins and hunting is allowed again.
eng::Sequence MnogolikiyScript::strikeSequence() {
    striking_ = true;
    co_await eng::seconds(0.2f);
    creature::playRandomSound(atakaSounds);
    co_await eng::seconds(0.4f);
    creature::damageHero(decEnType, spawnTransform.get());
    co_await eng::seconds(0.5f);
    setIntPar(0);
    co_await eng::seconds(1.0f);
    setIntPar(1);
    setSpeed(navGoSpeed);
    isGoNow = true;
    playLoop(clipIdet);
    setDestination(stayPoint.get());
    mayStartHunt = true;
    striking_ = false;
}

void MnogolikiyScript::onCollisionEnter(const eng::Collision& c) {
    if (!c.gameObject || !c.gameObject->compareTag("magicFroze")) return;
    if (MnogolikMainScript* m = mainScript.get()) m->mnogolikZamoroz();
}

void MnogolikiyScript::onTriggerEnter(eng::Collider& other) {
    // The ball may come as a trigger too; it freezes the same.
    if (other.gameObject().compareTag("magicFroze")) {
        if (MnogolikMainScript* m = mainScript.get()) m->mnogolikZamoroz();
        return;
    }
    if (!other.gameObject().getComponent<MnogolikTrigger>()) return;
    const int door = st(GameStates::gameStatesSpace0::doorState_new1);
    // Only the step from 4 to 3 is made; at other values the door state stays as it is.
    if (creature::state(door) == 4) creature::setState(door, 3);
}

// Unmuting plays the clip playLoop assigned last, since playLoop sets the clip even while muted.
void MnogolikiyScript::soundMuteChanged(const std::string&, bool) {
    isSoundMuted = SoundManager::isSoundMuted();
    if (eng::AudioSource* s = audioSorse.get()) {
        if (isSoundMuted)
            s->stop();
        else
            s->play();
    }
}

void MnogolikiyScript::soundVolumeChanged(const std::string&, bool) {
    if (eng::AudioSource* s = audioSorse.get()) s->volume = SoundManager::GetSoundVolume();
}

// The order matters: startHunt sets isGoNow too, so a hunt must be tested before the return.
const char* MnogolikiyScript::stateName() const {
    if (isHuntMode) return "hunt";
    if (striking_) return "strike";
    if (isGoNow) return "return";
    return "stand";
}

void MnogolikiyScript::setIntPar(int v) {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", v);
}

void MnogolikiyScript::setSpeed(float s) {
    if (eng::NavMeshAgent* a = navMeshAgent.get()) a->speed = s;
}

void MnogolikiyScript::setDestination(eng::Transform* t) {
    eng::NavMeshAgent* a = navMeshAgent.get();
    if (a && t && !a->setDestination(t->position()))
        eng::log::debug("{}: no way to {} on the navigation mesh", gameObject().name,
                        t->gameObject().name);
}

void MnogolikiyScript::playLoop(const std::shared_ptr<const eng::AudioClip>& clip) {
    eng::AudioSource* s = audioSorse.get();
    if (!s) return;
    s->clip = clip;
    if (!isSoundMuted && clip) s->play();
}

}  // namespace gh
