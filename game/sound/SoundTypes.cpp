/*
 * Registers the sound components and the settings structure with the type registry, so that
 * content can name them, fill their fields and bind their operations. It also installs the loader
 * that turns a JSON file into a SoundManagerSettings. registerSoundTypes only records types and
 * functions; loadSettings runs later, when such a file is asked for.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/sound/KillActivationTriggerSound.h"
#include "game/sound/LoopSoundScrript.h"
#include "game/sound/LoopSoundScrriptOnce.h"
#include "game/sound/MyAudioSorce.h"
#include "game/sound/SimpleAudioScript.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundManagerComponent.h"
#include "game/sound/SoundManagerSettings.h"
#include "game/sound/UIButtonClicks.h"
#include "game/sound/UIButtonSound.h"

namespace gh {

namespace {
// Reads the JSON through the resource system by path; file serves only for the error messages.
// Failure is reported by exception, so a caller never receives half-read settings.
std::shared_ptr<SoundManagerSettings> loadSettings(const std::filesystem::path& file,
                                                   const std::string& path) {
    auto doc = eng::Resources::load<eng::JsonAsset>(path);
    if (!doc) throw std::runtime_error("cannot read " + file.string());
    eng::LoadContext ctx(file.string());
    auto s = std::make_shared<SoundManagerSettings>();
    eng::Codec<SoundManagerSettings>::read(doc->data, *s, ctx);
    // The context collects errors while reading, and only the first of them goes into the
    // exception.
    if (!ctx.ok()) throw std::runtime_error(ctx.errors().front());
    return s;
}
}  // namespace

void registerSoundTypes() {
    auto& r = eng::TypeRegistry::instance();
    // Only the tuning is registered. The player's volumes and mutes are private members, absent
    // from this list, and go through the preference store instead.
    r.structure<SoundManagerSettings>("SoundManagerSettings")
        .field("AutoPause", &SoundManagerSettings::AutoPause)
        .field("MusicVolumeCorrection", &SoundManagerSettings::MusicVolumeCorrection)
        .field("SoundVolumeCorrection", &SoundManagerSettings::SoundVolumeCorrection)
        .field("MusicFadeTime", &SoundManagerSettings::MusicFadeTime)
        .field("PreloadedLoadedClips", &SoundManagerSettings::PreloadedLoadedClips);
    eng::Resources::registerLoader<SoundManagerSettings>({".json"}, loadSettings);

    // The quoted names are separate from the C++ ones: renaming a method leaves its string, and
    // the content that uses it, as they were, while changing a string breaks the bindings made
    // with it.
    r.component<SoundManager>("SoundManager")
        .op("playMusicMenuMain", &SoundManager::playMusicMenuMain)
        .op("playMusicZone0", &SoundManager::playMusicZone0)
        .op("playMusicFinal", &SoundManager::playMusicFinal)
        .op("stopMenuMusic", &SoundManager::stopMenuMusic);
    r.component<SoundManagerComponent>("SoundManagerComponent")
        .op("PlaySound", &SoundManagerComponent::PlaySound)
        .op("PlaySoundNotPausable", &SoundManagerComponent::PlaySoundNotPausable)
        .op("ChangeSoundVolume", &SoundManagerComponent::ChangeSoundVolume)
        .op("ChangeMusicVolume", &SoundManagerComponent::ChangeMusicVolume)
        .op("ToggleMusicMuted", &SoundManagerComponent::ToggleMusicMuted)
        .op("ToggleSoundMuted", &SoundManagerComponent::ToggleSoundMuted);

    // isSoundMuted is not registered for these sources and needs no value from content, since
    // start or onEnable overwrites it with the manager's mute.
    r.component<LoopSoundScrript>("LoopSoundScrript")
        .field("audioSorse", &LoopSoundScrript::audioSorse);
    r.component<LoopSoundScrriptOnce>("LoopSoundScrriptOnce")
        .field("audioSorse", &LoopSoundScrriptOnce::audioSorse)
        .field("soundProp", &LoopSoundScrriptOnce::soundProp);
    r.component<MyAudioSorce>("MyAudioSorce").field("audioSorse", &MyAudioSorce::audioSorse);
    r.component<SimpleAudioScript>("SimpleAudioScript");
    r.component<KillActivationTriggerSound>("KillActivationTriggerSound")
        .op("playActivationSound", &KillActivationTriggerSound::playActivationSound);
    r.component<UIButtonSound>("UIButtonSound")
        .field("soundInd", &UIButtonSound::soundInd)
        .field("needTransparent", &UIButtonSound::needTransparent);
    r.component<UIButtonClicks>("UIButtonClicks").field("soundInd", &UIButtonClicks::soundInd);
}

}  // namespace gh
