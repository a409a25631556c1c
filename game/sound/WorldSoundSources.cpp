/*
 * Three behaviours for sources placed in the world: one sounds while the hero is inside its
 * trigger, one may sound when the hero enters, and one plays whenever it is enabled. Each first
 * subscribes, then takes over the current mute and volume, since the events report only later
 * changes.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/sound/LoopSoundScrript.h"
#include "game/sound/LoopSoundScrriptOnce.h"
#include "game/sound/MyAudioSorce.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
bool isHero(const eng::Collider& c) {
    return c.gameObject().compareTag("hero");
}
}  // namespace

void LoopSoundScrript::start() {
    listen(true);
    isSoundMuted = SoundManager::isSoundMuted();
    applyVolume();
    stop();
    if (auto* c = getComponent<eng::Collider>()) c->setIsTrigger(true);
}

void LoopSoundScrript::onTriggerEnter(eng::Collider& other) {
    if (!isHero(other)) return;
    // Recorded even while muted, so that unmuting can start the sound for a hero who is already
    // inside.
    inTrigger = true;
    if (!isSoundMuted) play();
}

void LoopSoundScrript::onTriggerExit(eng::Collider& other) {
    if (!isHero(other)) return;
    inTrigger = false;
    stop();
}

void LoopSoundScrript::soundMuteChanged(const std::string&, bool) {
    isSoundMuted = SoundManager::isSoundMuted();
    if (isSoundMuted)
        stop();
    else if (inTrigger) {
        const eng::AudioSource* s = audioSorse.get();
        // A source that already plays is left alone, so it does not start over.
        if (s && !s->isPlaying()) play();
    }
}

void LoopSoundScrriptOnce::start() {
    listen(true);
    isSoundMuted = SoundManager::isSoundMuted();
    applyVolume();
    stop();
}

void LoopSoundScrriptOnce::onTriggerEnter(eng::Collider& other) {
    if (!isHero(other)) return;
    const float r = eng::Random::range(0.0f, 1.0f);
    // soundProp is the chance to play per entry: with 0.3 a roll of 0.2 plays and 0.7 stays
    // silent; with 1 every roll passes.
    if (r <= soundProp && !isSoundMuted) play();
}

// Unmuting starts nothing here; the next entry rolls again.
void LoopSoundScrriptOnce::soundMuteChanged(const std::string&, bool) {
    isSoundMuted = SoundManager::isSoundMuted();
    if (isSoundMuted) stop();
}

// Works from onEnable rather than start, so the sound begins anew each time the object is enabled.
void MyAudioSorce::onEnable() {
    listen(true);
    isSoundMuted = SoundManager::isSoundMuted();
    applyVolume();
    if (isSoundMuted)
        stop();
    else
        play();
}

void MyAudioSorce::soundMuteChanged(const std::string&, bool) {
    isSoundMuted = SoundManager::isSoundMuted();
    if (isSoundMuted)
        stop();
    else {
        const eng::AudioSource* s = audioSorse.get();
        if (s && !s->isPlaying()) play();
    }
}

}  // namespace gh
