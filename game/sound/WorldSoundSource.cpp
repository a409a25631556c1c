/*
 * Common part of the world's audio sources: it subscribes to the mute and volume events, copies
 * the player's volume to the source and guards play and stop against a missing source. Subclasses
 * call listen(true) when they begin and decide themselves what a mute change does; onDisable ends
 * the subscription.
 */
#include "game/sound/WorldSoundSource.h"

#include "engine/audio/AudioSource.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/sound/SoundManager.h"

namespace gh {

// With listensFromStart() true, the first enable comes before start and is skipped, as start
// subscribes then; later enables subscribe here.
void WorldSoundSource::onEnable() {
    if (started() || !listensFromStart()) listen(true);
}

void WorldSoundSource::onDisable() {
    listen(false);
}

void WorldSoundSource::listen(bool on) {
    // Repeated calls with the same value do nothing, so start and onEnable may both ask without
    // subscribing twice.
    if (on == listening_) return;
    listening_ = on;
    auto mute = EventListener::bind<&WorldSoundSource::soundMuteChanged>(this);
    auto volume = EventListener::bind<&WorldSoundSource::soundVolumeChanged>(this);
    if (on) {
        EventManager::StartListening(MyEventsNames::SOUND_MUTE_CHANGED, mute);
        EventManager::StartListening(MyEventsNames::SOUND_VOLUME_CHANGED, volume);
    } else {
        EventManager::StopListening(MyEventsNames::SOUND_MUTE_CHANGED, mute);
        EventManager::StopListening(MyEventsNames::SOUND_VOLUME_CHANGED, volume);
    }
}

void WorldSoundSource::soundVolumeChanged(const std::string&, bool) {
    applyVolume();
}

void WorldSoundSource::applyVolume() {
    if (eng::AudioSource* s = audioSorse.get()) s->volume = SoundManager::GetSoundVolume();
}

void WorldSoundSource::play() {
    if (eng::AudioSource* s = audioSorse.get()) s->play();
}

void WorldSoundSource::stop() {
    if (eng::AudioSource* s = audioSorse.get()) s->stop();
}

}  // namespace gh
