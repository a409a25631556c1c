/*
 * Small components that tie single objects to the sound manager's volume and mute state. Two of
 * them adjust an AudioSource on their own object, and the third turns pointer clicks into
 * PlaySound calls.
 */
#include "engine/audio/AudioSource.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "game/sound/KillActivationTriggerSound.h"
#include "game/sound/SimpleAudioScript.h"
#include "game/sound/SoundManager.h"
#include "game/sound/UIButtonSound.h"

namespace gh {

void SimpleAudioScript::start() {
    audioSorse = getComponent<eng::AudioSource>();
    eng::AudioSource* s = audioSorse.get();
    if (!s) return;
    s->volume = SoundManager::GetSoundVolume();
    if (SoundManager::isSoundMuted()) s->stop();
}

void KillActivationTriggerSound::playActivationSound() {
    audioSorse = getComponent<eng::AudioSource>();
    eng::AudioSource* s = audioSorse.get();
    if (!s) return;
    s->volume = SoundManager::GetSoundVolume();
    if (!SoundManager::isSoundMuted()) s->play();
}

void UIButtonSound::start() {
    auto* trigger = getComponent<eng::EventTrigger>();
    // The trigger is created when absent, so a button needs no setup of its own to be heard.
    if (!trigger) trigger = gameObject().addComponent<eng::EventTrigger>();
    trigger->addListener(eng::PointerEventType::PointerClick,
                         eng::Delegate<>::bind<&UIButtonSound::playClick>(this));
    if (needTransparent) {
        // Alpha 0 hides the image while leaving the component in place.
        if (auto* im = getComponent<eng::Image>()) im->color = {1, 1, 225.0f / 255.0f, 0};
    }
}

void UIButtonSound::playClick() {
    SoundManager::PlaySound(soundInd);
}

}  // namespace gh
