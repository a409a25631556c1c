/*
 * Passes hits by the freezing ball on to MouseZone1Script and keeps an audio source in step with
 * the sound settings. Collisions and trigger entries both end in hit, while the two sound handlers
 * are registered in onEnable and removed in onDisable.
 */
#include "game/creatures/MouseZone1HitMagicColliderScript.h"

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
EventListener mute(MouseZone1HitMagicColliderScript* s) {
    return EventListener::bind<&MouseZone1HitMagicColliderScript::soundMuteChanged>(s);
}
EventListener volume(MouseZone1HitMagicColliderScript* s) {
    return EventListener::bind<&MouseZone1HitMagicColliderScript::soundVolumeChanged>(s);
}
}  // namespace

void MouseZone1HitMagicColliderScript::onEnable() {
    creature::listen(MyEventsNames::SOUND_MUTE_CHANGED, mute(this));
    creature::listen(MyEventsNames::SOUND_VOLUME_CHANGED, volume(this));
}

void MouseZone1HitMagicColliderScript::onDisable() {
    // The listener is built anew from the same method and object as in onEnable, so none has to be
    // stored.
    creature::stopListening(MyEventsNames::SOUND_MUTE_CHANGED, mute(this));
    creature::stopListening(MyEventsNames::SOUND_VOLUME_CHANGED, volume(this));
}

void MouseZone1HitMagicColliderScript::onCollisionEnter(const eng::Collision& c) {
    if (c.gameObject) hit(*c.gameObject);
}

void MouseZone1HitMagicColliderScript::onTriggerEnter(eng::Collider& other) {
    hit(other.gameObject());
}

void MouseZone1HitMagicColliderScript::hit(const eng::GameObject& other) {
    if (!other.compareTag("magicFroze")) return;
    // Should one ball arrive both as a collision and as a trigger, the second call does nothing:
    // onHitFrozeMagic acts only in state 1 and moves on to 2.
    if (MouseZone1Script* g = generalScript.get()) g->onHitFrozeMagic();
}

void MouseZone1HitMagicColliderScript::soundMuteChanged(const std::string&, bool) {
    // The arguments are ignored; the current setting is read from SoundManager.
    isSoundMuted = SoundManager::isSoundMuted();
    if (eng::AudioSource* s = audioSorse.get()) {
        if (isSoundMuted)
            s->stop();
        else
            s->play();
    }
}

void MouseZone1HitMagicColliderScript::soundVolumeChanged(const std::string&, bool) {
    if (eng::AudioSource* s = audioSorse.get()) s->volume = SoundManager::GetSoundVolume();
}

}  // namespace gh
