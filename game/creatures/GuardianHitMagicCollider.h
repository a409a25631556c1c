#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/creatures/CreatureSupport.h"
#include "game/sound/SoundManager.h"

namespace gh {

// A guardian's body collider: the freezing ball, arriving as a body or as a trigger, freezes
// the guardian it belongs to. It also keeps the guardian's own loop in step with the sound
// setting. `Guardian` is the guardian's script, which takes `onHitFrozeMagic()`.
template <class Guardian>
class GuardianHitMagicCollider : public eng::Component {
  public:
    eng::Ref<Guardian> generalScript;
    eng::Ref<eng::AudioSource> audioSorse;
    bool isSoundMuted = false;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override {
        creature::listen(MyEventsNames::SOUND_MUTE_CHANGED, muteListener());
        creature::listen(MyEventsNames::SOUND_VOLUME_CHANGED, volumeListener());
    }
    void onDisable() override {
        creature::stopListening(MyEventsNames::SOUND_MUTE_CHANGED, muteListener());
        creature::stopListening(MyEventsNames::SOUND_VOLUME_CHANGED, volumeListener());
    }
    void onCollisionEnter(const eng::Collision& c) override {
        if (c.gameObject) hit(*c.gameObject);
    }
    void onTriggerEnter(eng::Collider& other) override { hit(other.gameObject()); }

    void soundMuteChanged(const std::string&, bool) {
        isSoundMuted = SoundManager::isSoundMuted();
        if (eng::AudioSource* s = audioSorse.get()) {
            if (isSoundMuted)
                s->stop();
            else
                s->play();
        }
    }
    void soundVolumeChanged(const std::string&, bool) {
        if (eng::AudioSource* s = audioSorse.get()) s->volume = SoundManager::GetSoundVolume();
    }

  private:
    EventListener muteListener() {
        return EventListener::bind<&GuardianHitMagicCollider::soundMuteChanged>(this);
    }
    EventListener volumeListener() {
        return EventListener::bind<&GuardianHitMagicCollider::soundVolumeChanged>(this);
    }
    void hit(const eng::GameObject& other) {
        if (!other.compareTag("magicFroze")) return;
        if (Guardian* g = generalScript.get()) g->onHitFrozeMagic();
    }
};

}  // namespace gh
