/*
 * Forwards each bound operation to the matching static call of SoundManager and keeps no state of
 * its own.
 */
#include "game/sound/SoundManagerComponent.h"

#include "game/sound/SoundManager.h"

namespace gh {

void SoundManagerComponent::PlaySound(int sInd) {
    SoundManager::PlaySound(sInd);
}
void SoundManagerComponent::PlaySoundNotPausable(int sInd) {
    SoundManager::PlaySoundUI(sInd);
}
void SoundManagerComponent::ChangeSoundVolume(float v) {
    SoundManager::SetSoundVolume(v);
}
void SoundManagerComponent::ChangeMusicVolume(float v) {
    SoundManager::SetMusicVolume(v);
}
// Flips the value the manager holds now, so a change made elsewhere is respected by the next
// press.
void SoundManagerComponent::ToggleMusicMuted() {
    SoundManager::SetMusicMuted(!SoundManager::GetMusicMuted());
}
void SoundManagerComponent::ToggleSoundMuted() {
    SoundManager::SetSoundMuted(!SoundManager::isSoundMuted());
}

}  // namespace gh
