/*
 * Declares a single shared sound player: callers use the static functions, while the live handles,
 * preloaded clips, current music and fading tracks belong to the instance behind _instance.
 * Volumes and mutes are kept in _settings, next to the tuning. What concerns an ad is static
 * instead, so it belongs to no particular instance. Sounds travel as shared handles, and slow work
 * such as loading or a delayed start is declared as a sequence that runs on after the call
 * returns.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sound/SMSound.h"
#include "game/sound/SoundManagerSettings.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace gh {

// Plays the game's one-shot sounds ("S" + index) on pooled sources of its own and its music
// with fades, keeps the player's volumes and mutes, and silences everything during an ad.
// Creates itself on first use and outlives scene loads.
class SoundManager : public eng::Component {
  public:
    using Handle = std::shared_ptr<SMSound>;
    static constexpr int maxSameName = 6;
    static constexpr int maxLiveByName = 9;
    static constexpr int maxLiveByClip = 17;

    // The manager, made on first use; null (with a warning) once the game is quitting.
    static SoundManager* Instance();
    static bool IsValid();

    static Handle PlaySound(int sInd);
    static Handle PlaySoundUI(int sInd);
    static Handle PlaySound(const std::string& bundle, int sInd);
    static Handle PlaySoundUI(const std::string& bundle, int sInd);
    static Handle PlaySound(std::shared_ptr<const eng::AudioClip> clip);
    static Handle PlaySoundUI(std::shared_ptr<const eng::AudioClip> clip);
    // Unlike the immediate calls this returns no handle, so the caller gets nothing through which
    // to reach the sound later.
    static void PlaySoundWithDelay(const std::string& name, float delay, bool pausable);

    static void PlayMusic(const std::string& name);
    static void PlayMusic(int sInd);
    // The clip's length in seconds; -2 when the track already plays (or no manager).
    static void PlayMusic(int sInd, float& clipLength);
    static void StopMusic();

    static void SetSoundVolume(float v);
    static float GetSoundVolume();
    static void SetMusicVolume(float v);
    static float GetMusicVolume();
    static void SetSoundMuted(bool b);
    static bool isSoundMuted();
    static void SetMusicMuted(bool b);
    static bool GetMusicMuted();

    static void muteOnAd();
    static void unmuteOnAd();
    // Reads the static flag directly, without Instance(), so asking the question never creates the
    // manager.
    static bool IsInMuteOnAd() { return isInMuteOnAd; }

    static void Pause();
    static void UnPause();
    static void StopAllPausableSounds();
    static void LoadSound(const std::string& name);
    static void UnloadSound(const std::string& name, bool force);

    const SoundManagerSettings& GetSettings() const { return _settings; }
    void Stop(SMSound& sound);
    // These four wrappers are instance methods without arguments, the form in which SoundTypes.cpp
    // registers them as named operations.
    void playMusicMenuMain() { PlayMusic(155); }
    void playMusicZone0() { PlayMusic(323); }
    void playMusicFinal() { PlayMusic(166); }
    void stopMenuMusic() { StopMusic(); }

    // For the console and tests.
    const std::vector<Handle>& liveSounds() const { return _sounds; }
    const std::string& currentMusicName() const { return _currentMusicName; }
    // May be null, as the reference does not own the source; check it before use.
    eng::AudioSource* musicSource() const { return _music.source.get(); }
    std::size_t fadingOutCount() const { return _musicFadingsOut.size(); }

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

  private:
    // A preloaded entry shares ownership of its clip, so the clip stays in memory at least as long
    // as the entry is in the map.
    struct PreloadedClip {
        std::shared_ptr<const eng::AudioClip> clip;
        int level = 0;
    };
    struct SMMusic {
        std::string name;
        eng::Ref<eng::AudioSource> source;
        float Timer = 0;
        float FadingTime = 0;
        float TargetVolume = 0;
        bool FadingIn = false;
    };
    // Each record refers to a source of its own, which lets several old tracks fade at once while
    // _music already describes the new one.
    struct SMMusicFadingOut {
        std::string name;
        eng::Ref<eng::AudioSource> source;
        float Timer = 0;
        float FadingTime = 0;
        float StartVolume = 0;
    };

    // The number is not padded: 7 gives "S7" and 155 gives "S155", so clip names have to be
    // spelled that way.
    static std::string soundName(int sInd) { return "S" + std::to_string(sInd); }
    static Handle invalidHandle(std::string name);
    Handle playByName(const std::string& name, bool pausable);
    Handle playClip(std::shared_ptr<const eng::AudioClip> clip, bool pausable);
    eng::AudioSource* makeSoundSource(const std::string& objectName, bool pausable);
    // The handle is taken by value: the sequence holds its own share, so the sound cannot be
    // destroyed while it waits.
    eng::Sequence loadAndPlay(Handle sound);
    // The name is a copy because the sequence resumes after the caller has returned, when a
    // reference could dangle.
    eng::Sequence playLater(std::string name, float delay, bool pausable);
    void playMusicNamed(const std::string& name, float* clipLength);
    // Differs from the public StopMusic only in the case of its first letter; that one is static,
    // this one needs an instance.
    void stopMusic();
    void removeOneFinishedSound();
    void updateMusic();
    void saveSettings() const;
    void setSoundVolumeLive(float v);
    void setMusicVolumeLive(float v);
    void applySoundVolume();
    void applyMusicVolume();
    void applySoundMute();
    void applyMusicMute();
    int liveCountNamed(const std::string& name) const;

    SoundManagerSettings _settings;
    // Dropping a handle from this list does not destroy a sound that a caller still holds.
    std::vector<Handle> _sounds;
    std::map<std::string, PreloadedClip> _preloadedClips;
    SMMusic _music;
    std::string _currentMusicName;
    std::vector<SMMusicFadingOut> _musicFadingsOut;
    bool _loadingInProgress = false;

    static inline eng::Ref<SoundManager> _instance;
    static inline bool isInMuteOnAd = false;
    // Both start at 1, the same full volume that SoundManagerSettings starts with.
    static inline float tempSoundVolume = 1;
    static inline float tempMusicVolume = 1;
};

}  // namespace gh
