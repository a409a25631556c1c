/*
 * Keeps a looping pose and sound pair in step for one creature. Its animation events set the
 * animator's "intPar" through setIntPar, and the end of one of them also starts the audio source.
 * Sound settings are read in start and then followed through two listeners that live from onEnable
 * to onDisable.
 */
#include "game/creatures/RicarScript.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/core/MyEventsNames.h"
#include "game/creatures/CreatureSupport.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
// Builds the same binding, method plus object, for adding and for removing, so the two calls name
// the same listener.
EventListener mute(RicarScript* s) {
    return EventListener::bind<&RicarScript::soundMuteChanged>(s);
}
EventListener volume(RicarScript* s) {
    return EventListener::bind<&RicarScript::soundVolumeChanged>(s);
}
}  // namespace

void RicarScript::onEnable() {
    creature::listen(MyEventsNames::SOUND_MUTE_CHANGED, mute(this));
    creature::listen(MyEventsNames::SOUND_VOLUME_CHANGED, volume(this));
}

void RicarScript::onDisable() {
    creature::stopListening(MyEventsNames::SOUND_MUTE_CHANGED, mute(this));
    creature::stopListening(MyEventsNames::SOUND_VOLUME_CHANGED, volume(this));
}

void RicarScript::start() {
    if (!audioSorce) audioSorce = getComponent<eng::AudioSource>();
    isSoundMuted = SoundManager::IsValid() && SoundManager::isSoundMuted();
    if (eng::AudioSource* s = audioSorce.get()) {
        if (SoundManager::IsValid()) s->volume = SoundManager::GetSoundVolume();
        // The source must be silent until endPodmMechAnim starts it.
        s->stop();
    }
}

void RicarScript::endPodmMechAnim() {
    setIntPar(3);
    if (eng::AudioSource* s = audioSorce.get(); s && !isSoundMuted) s->play();
}

void RicarScript::stopAudioNaGotove() {
    if (eng::AudioSource* s = audioSorce.get()) s->stop();
}

void RicarScript::endOpuskaetMechAnim() {
    setIntPar(1);
}

void RicarScript::endRubitAnimAnim() {
    setIntPar(1);
}

// Muting cuts the sound at once, but unmuting does not bring it back: it plays again only at the
// next endPodmMechAnim.
void RicarScript::soundMuteChanged(const std::string&, bool) {
    isSoundMuted = SoundManager::isSoundMuted();
    if (eng::AudioSource* s = audioSorce.get(); s && isSoundMuted) s->stop();
}

void RicarScript::soundVolumeChanged(const std::string&, bool) {
    if (eng::AudioSource* s = audioSorce.get()) s->volume = SoundManager::GetSoundVolume();
}

void RicarScript::setIntPar(int v) {
    if (auto* a = getComponent<eng::Animator>()) a->setInteger("intPar", v);
}

}  // namespace gh
