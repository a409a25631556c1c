#pragma once

#include <memory>
#include <vector>

#include "engine/content/Asset.h"

namespace eng {
class AudioClip;
}

namespace gh {

// The sound manager's tuning (an optional content file, "SoundManagerSettings") and the
// player's volumes and mutes, which live in the preference store.
class SoundManagerSettings {
  public:
    static constexpr const char* musicVolumeKey = "SM_MusicVolume";
    static constexpr const char* soundVolumeKey = "SM_SoundVolume";
    static constexpr const char* musicMuteKey = "SM_MusicMute";
    static constexpr const char* soundMuteKey = "SM_SoundMute";

    bool AutoPause = true;
    float MusicVolumeCorrection = 1;
    float SoundVolumeCorrection = 1;
    float MusicFadeTime = 2;
    std::vector<eng::Asset<eng::AudioClip>> PreloadedLoadedClips;

    void SetMusicVolume(float v) { _volumeMusic = v; }
    float GetMusicVolume() const { return _volumeMusic; }
    void SetSoundVolume(float v) { _volumeSound = v; }
    float GetSoundVolume() const { return _volumeSound; }
    void SetMusicMuted(bool b) { _mutedMusic = b; }
    bool GetMusicMuted() const { return _mutedMusic; }
    void SetSoundMuted(bool b) { _mutedSound = b; }
    bool GetSoundMuted() const { return _mutedSound; }
    float GetSoundVolumeCorrected() const { return _volumeSound * SoundVolumeCorrection; }
    float GetMusicVolumeCorrected() const { return _volumeMusic * MusicVolumeCorrection; }

    void LoadSettings();
    // Writes the four values; `soundVolume` and `musicVolume` are what goes into the store
    // (while an ad mutes the game the live volumes are 0 but the player's stay saved).
    void SaveSettings(float soundVolume, float musicVolume) const;
    void SaveSettings() const { SaveSettings(_volumeSound, _volumeMusic); }

  private:
    float _volumeMusic = 1;
    float _volumeSound = 1;
    bool _mutedMusic = false;
    bool _mutedSound = false;
};

}  // namespace gh
