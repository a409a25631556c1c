/*
 * Turns the energy level and three flags into a screen edge state, a walk state and two looping
 * sounds. Energy and control type events pass through applyLevel, which refreshes all of them,
 * while mute and hero alive events touch only the sounds. Sounds play only when isPlaySound and
 * isHeroNeedSound are both true. Each handler reads the current state from its manager and ignores
 * the event's arguments.
 */
#include "game/energy/FewHealthDamageScript.h"

#include "engine/audio/AudioSource.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/energy/EnergyManager.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
using Level = EnergyManager::EnergyLevel;
constexpr int heartbeatLevel = static_cast<int>(Level::damageLevel4);

template <auto M>
EventListener bound(FewHealthDamageScript* s) {
    return EventListener::bind<M>(s);
}
}  // namespace

// One table serves both adding and removing, so a new event added here is also dropped in
// onDisable.
void FewHealthDamageScript::listen(bool on) {
    using S = FewHealthDamageScript;
    const std::pair<const char*, EventListener> ls[] = {
        {MyEventsNames::ENERGY_COUNT_CHANGE, bound<&S::onEnergyCountChange>(this)},
        {MyEventsNames::SOUND_MUTE_CHANGED, bound<&S::onSoundMuteChanged>(this)},
        {MyEventsNames::SOUND_VOLUME_CHANGED, bound<&S::onSoundVolumeChanged>(this)},
        {MyEventsNames::GAME_CONTROL_TYPE_CHANGED, bound<&S::onGameControlTypeChanged>(this)},
        {MyEventsNames::HERO_ALIVE_CHANGED, bound<&S::onHeroAliveChanged>(this)},
    };
    for (const auto& [name, l] : ls) {
        if (on)
            EventManager::StartListening(name, l);
        else
            EventManager::StopListening(name, l);
    }
}

void FewHealthDamageScript::start() {
    listen(true);
    isPlaySound = !SoundManager::isSoundMuted();
    // The flags are set before applyLevel, which decides from them whether to play. Without a
    // location manager the hero counts as not alive, and both sounds stay off.
    const LocationManager* lm = LocationManager::Instance.get();
    isHeroNeedSound = lm && lm->IsHeroAlive();
    isMouse = lm && lm->isEqualGameControlType(LocationManager::GameControlType::mouse);
    applyLevel();
}

void FewHealthDamageScript::onEnable() {
    // Before start has run, start does the listening itself.
    if (started()) listen(true);
}

void FewHealthDamageScript::onDisable() {
    listen(false);
    stopSounds();
}

int FewHealthDamageScript::level() const {
    const EnergyManager* e = EnergyManager::Instance.get();
    // Without a manager the level is 0, the same as full energy.
    return e ? static_cast<int>(e->getEnergyLevel()) : 0;
}

void FewHealthDamageScript::applyLevel() {
    const int l = level();
    // The panel and the walk get states 0 to 3, so levels 3 and 4 look the same there; only the
    // heartbeat tells them apart.
    const int shown = l > 3 ? 3 : l;
    shownLevel_ = shown;
    if (InGameUiManager* ui = InGameUiManager::Instance.get())
        ui->setFewHealDamagePanelState(shown);
    if (HeroMoveController* h = HeroMoveController::current.get())
        h->setGoAnimationEnergyLevel(shown);
    if (isPlaySound && isHeroNeedSound)
        playSounds();
    else
        stopSounds();
}

void FewHealthDamageScript::playSounds() {
    const int l = level();
    const float vol = SoundManager::GetSoundVolume();
    if (eng::AudioSource* b = audioSource.get()) {
        // Levels 0 and 1 use dih1, 2 uses dih2, 3 and 4 use dih3. The mouse has one clip for all
        // levels.
        const eng::Asset<eng::AudioClip>* clip = &dih1;
        if (isMouse)
            clip = &dihMouse;
        else if (l == 2)
            clip = &dih2;
        else if (l >= 3)
            clip = &dih3;
        // At full energy the breathing is at half volume, except for the mouse.
        const float v = (l == 0 && !isMouse) ? vol * 0.5f : vol;
        // Must be worked out before the clip is replaced below. It lets an energy change within
        // the same clip adjust the volume without starting the breath over.
        const bool same = b->clip == clip->ptr && b->isPlaying();
        b->clip = clip->ptr;
        b->volume = v;
        b->loop = true;
        if (!same && b->clip) b->play();
    }
    if (eng::AudioSource* h = audioSource1.get()) {
        h->volume = vol;
        h->loop = true;
        if (l >= heartbeatLevel) {
            // A heartbeat already running is left alone, so repeated events at the lowest level
            // don't restart it.
            if (!h->isPlaying() && h->clip) h->play();
        } else {
            h->stop();
        }
    }
}

void FewHealthDamageScript::stopSounds() {
    if (eng::AudioSource* b = audioSource.get()) b->stop();
    if (eng::AudioSource* h = audioSource1.get()) h->stop();
}

void FewHealthDamageScript::onEnergyCountChange(const std::string&, bool) {
    applyLevel();
}

void FewHealthDamageScript::onGameControlTypeChanged(const std::string&, bool) {
    const LocationManager* lm = LocationManager::Instance.get();
    isMouse = lm && lm->isEqualGameControlType(LocationManager::GameControlType::mouse);
    applyLevel();
}

// Only the sounds follow the hero's death and return; the edge and the walk keep the state they
// were last given.
void FewHealthDamageScript::onHeroAliveChanged(const std::string&, bool) {
    const LocationManager* lm = LocationManager::Instance.get();
    isHeroNeedSound = lm && lm->IsHeroAlive();
    if (isHeroNeedSound && isPlaySound)
        playSounds();
    else
        stopSounds();
}

void FewHealthDamageScript::onSoundMuteChanged(const std::string&, bool) {
    isPlaySound = !SoundManager::isSoundMuted();
    if (isPlaySound && isHeroNeedSound)
        playSounds();
    else
        stopSounds();
}

void FewHealthDamageScript::onSoundVolumeChanged(const std::string&, bool) {
    const float vol = SoundManager::GetSoundVolume();
    if (eng::AudioSource* b = audioSource.get()) b->volume = vol;
    if (eng::AudioSource* h = audioSource1.get()) h->volume = vol;
}

}  // namespace gh
