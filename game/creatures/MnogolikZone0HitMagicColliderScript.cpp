/*
 * Passes hits by the freezing ball to the guardian's script and keeps an audio source in step with
 * the sound settings. Collisions and trigger entries both end in hit(), which filters by tag. The
 * settings events are listened for between onEnable() and onDisable(), and their handlers ignore
 * the event arguments and read the current value from SoundManager.
 */
#include "game/creatures/MnogolikZone0HitMagicColliderScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/creatures/CreatureSupport.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
EventListener mute(MnogolikZone0HitMagicColliderScript* s) {
    return EventListener::bind<&MnogolikZone0HitMagicColliderScript::soundMuteChanged>(s);
}
EventListener volume(MnogolikZone0HitMagicColliderScript* s) {
    return EventListener::bind<&MnogolikZone0HitMagicColliderScript::soundVolumeChanged>(s);
}
}  // namespace

void MnogolikZone0HitMagicColliderScript::onEnable() {
    creature::listen(MyEventsNames::SOUND_MUTE_CHANGED, mute(this));
    creature::listen(MyEventsNames::SOUND_VOLUME_CHANGED, volume(this));
}

void MnogolikZone0HitMagicColliderScript::onDisable() {
    creature::stopListening(MyEventsNames::SOUND_MUTE_CHANGED, mute(this));
    creature::stopListening(MyEventsNames::SOUND_VOLUME_CHANGED, volume(this));
}

void MnogolikZone0HitMagicColliderScript::onCollisionEnter(const eng::Collision& c) {
    // A collision can come without a game object, and such a contact is ignored.
    if (c.gameObject) hit(*c.gameObject);
}

void MnogolikZone0HitMagicColliderScript::onTriggerEnter(eng::Collider& other) {
    hit(other.gameObject());
}

// No record of earlier hits is kept here; onHitFrozeMagic() itself turns away a hit unless the
// guardian is in state 1.
void MnogolikZone0HitMagicColliderScript::hit(const eng::GameObject& other) {
    if (!other.compareTag("magicFroze")) return;
    if (MnogolikZone0Script* g = generalScript.get()) g->onHitFrozeMagic();
}

// Muting stops the source and unmuting calls play() on it; its volume is left to
// soundVolumeChanged().
void MnogolikZone0HitMagicColliderScript::soundMuteChanged(const std::string&, bool) {
    isSoundMuted = SoundManager::isSoundMuted();
    if (eng::AudioSource* s = audioSorse.get()) {
        if (isSoundMuted)
            s->stop();
        else
            s->play();
    }
}

void MnogolikZone0HitMagicColliderScript::soundVolumeChanged(const std::string&, bool) {
    if (eng::AudioSource* s = audioSorse.get()) s->volume = SoundManager::GetSoundVolume();
}

}  // namespace gh
