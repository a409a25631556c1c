/*
 * Plays the game's sounds and music through one manager object, created on first use and kept
 * across scene loads. A sound request becomes a shared SMSound handle in _sounds with its own
 * child AudioSource; its clip comes from the preloaded map or from a one-at-a-time asynchronous
 * load. The update step removes finished sounds, follows the time scale for pausing and advances
 * music fades. Volume and mute changes are stored in the settings, saved to the preferences and
 * pushed to the live sources. Once the manager is destroyed, Instance returns null for the rest of
 * that world.
 */
#include "game/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"

namespace gh {

namespace {
constexpr const char* soundsPath = "SoundManager/Sounds/";
constexpr const char* musicPath = "SoundManager/Music/";

// The game is quitting once its sound manager has gone: later requests get nothing instead of
// a new manager in a world being torn down. The mark lives with the world (in its persistent
// scene), so a new world - a new run of the game - starts unmarked.
constexpr const char* quitMark = "soundManagerQuitting";

void markQuitting() {
    if (eng::World::exists()) eng::World::current().persistentScene()->settings[quitMark] = true;
}

// No world at all counts as quitting. Otherwise the presence of the key decides, not its value.
bool applicationIsQuitting() {
    if (!eng::World::exists()) return true;
    const auto& s = eng::World::current().persistentScene()->settings;
    return s.is_object() && s.contains(quitMark);
}

// Answers the volume and mute getters when there is no manager. LoadSettings is not called on it,
// so it holds the class defaults and not the player's stored choices.
const SoundManagerSettings& defaultSettings() {
    static const SoundManagerSettings s;
    return s;
}
}  // namespace

// --- SoundManagerSettings

void SoundManagerSettings::LoadSettings() {
    const eng::Prefs& p = eng::Prefs::instance();
    _volumeMusic = p.getFloat(musicVolumeKey, 1.0f);
    _volumeSound = p.getFloat(soundVolumeKey, 1.0f);
    // Mutes are stored as integers, and only exactly 1 means muted; a missing key gives 0, so a
    // first run starts audible at volume 1.
    _mutedMusic = p.getInt(musicMuteKey, 0) == 1;
    _mutedSound = p.getInt(soundMuteKey, 0) == 1;
}

// The volumes come in as arguments so that the caller can store the player's values while the live
// ones are 0. The mute flags are taken from the object.
void SoundManagerSettings::SaveSettings(float soundVolume, float musicVolume) const {
    eng::Prefs& p = eng::Prefs::instance();
    p.setFloat(musicVolumeKey, musicVolume);
    p.setFloat(soundVolumeKey, soundVolume);
    p.setInt(musicMuteKey, _mutedMusic ? 1 : 0);
    p.setInt(soundMuteKey, _mutedSound ? 1 : 0);
}

// --- SMSound

SMSound& SMSound::SetVolume(float v) {
    SelfVolume = v;
    if (!IsValid) return *this;
    if (eng::AudioSource* s = Source.get()) {
        const SoundManager* m = SoundManager::Instance();
        const float corr = m ? m->GetSettings().SoundVolumeCorrection : 1.0f;
        // Three factors multiply: player volume 0.8, correction 0.5 and own volume 0.5 give 0.2.
        // applySoundVolume builds the same product from SelfVolume, which is why that value is
        // remembered above.
        s->volume = SoundManager::GetSoundVolume() * corr * v;
    }
    return *this;
}

SMSound& SMSound::SetLooped(bool b) {
    if (eng::AudioSource* s = IsValid ? Source.get() : nullptr) s->loop = b;
    return *this;
}

SMSound& SMSound::SetPausable(bool b) {
    if (!IsValid) return *this;
    IsPausable = b;
    // The source holds the opposite flag. The clean-up and StopAllPausableSounds read it from the
    // source, so both copies must change together.
    if (eng::AudioSource* s = Source.get()) s->ignoreListenerPause = !b;
    return *this;
}

SMSound& SMSound::Set3D(bool b) {
    if (eng::AudioSource* s = IsValid ? Source.get() : nullptr) s->spatialBlend = b ? 1.0f : 0.0f;
    return *this;
}

SMSound& SMSound::AttachToObject(eng::Transform* t) {
    Attach = t;
    IsAttachedToTransform = t != nullptr;
    if (!IsValid || !t) return *this;
    // Moves the source now instead of waiting for the next lateUpdate. Passing null detaches the
    // sound and leaves it where it last was.
    if (eng::AudioSource* s = Source.get()) s->transform().setPosition(t->position());
    return *this;
}

SMSound& SMSound::Stop() {
    if (!IsValid) return *this;
    if (SoundManager* m = SoundManager::Instance()) m->Stop(*this);
    return *this;
}

// --- SoundManager: the singleton

SoundManager* SoundManager::Instance() {
    if (applicationIsQuitting()) {
        eng::log::warn(
            "[Singleton] Instance 'SoundManager' already destroyed on application quit. Won't "
            "create again - returning null.");
        return nullptr;
    }
    if (SoundManager* m = _instance.get()) return m;
    eng::GameObject* go = eng::World::current().createGameObject("SoundManager (singleton)");
    SoundManager* m = go->addComponent<SoundManager>();
    // Made while a scene is being built, the object wakes only with that scene; the manager
    // is needed now.
    if (!m->awoken()) m->awake();
    // awake is what sets _instance, so the return value relies on it having run by this point.
    return _instance.get();
}

// Unlike Instance, this neither creates a manager nor logs. It is true even before the first
// manager exists.
bool SoundManager::IsValid() {
    return !applicationIsQuitting();
}

void SoundManager::awake() {
    // A second manager removes itself, and its onDestroy sets no quit mark because it was never
    // _instance. A repeated awake on the registered manager changes nothing, which matters because
    // Instance may call awake by hand.
    if (SoundManager* other = _instance.get()) {
        if (other != this) eng::World::current().destroy(&gameObject());
        return;
    }
    _instance = this;
    eng::World& w = eng::World::current();
    if (!gameObject().transform().parent()) w.dontDestroyOnLoad(&gameObject());
    // The flag is static and can outlast an earlier manager, so a new one begins outside any ad
    // mute.
    isInMuteOnAd = false;

    if (auto asset = eng::Resources::tryLoad<SoundManagerSettings>("SoundManagerSettings")) {
        // The asset is copied, so later volume changes stay out of it. LoadSettings must come
        // afterwards, or the asset's values would replace the player's stored ones.
        _settings = *asset;
    } else {
        eng::log::warn("SoundManagerSettings not founded resources. Using default settings");
    }
    _settings.LoadSettings();
    // Level 1 counts as one LoadSound, so a single UnloadSound can drop a clip preloaded here.
    for (const auto& c : _settings.PreloadedLoadedClips)
        if (c) _preloadedClips[c->name()] = PreloadedClip{c.ptr, 1};
    applySoundVolume();
    applyMusicVolume();
    applySoundMute();
    applyMusicMute();
}

void SoundManager::onDestroy() {
    if (_instance.get() == this) markQuitting();
}

// --- playing sounds

SoundManager::Handle SoundManager::invalidHandle(std::string name) {
    auto h = std::make_shared<SMSound>();
    h->Name = std::move(name);
    h->IsValid = false;
    return h;
}

SoundManager::Handle SoundManager::PlaySound(int sInd) {
    // Index 0 stands for no sound and returns before Instance, so it does not create a manager.
    if (sInd == 0) return invalidHandle("S0");
    SoundManager* m = Instance();
    return m ? m->playByName(soundName(sInd), true) : invalidHandle(soundName(sInd));
}

// Differs from PlaySound in passing pausable as false: the source ignores the listener's pause and
// can be heard while the game is paused.
SoundManager::Handle SoundManager::PlaySoundUI(int sInd) {
    if (sInd == 0) return invalidHandle("S0");
    SoundManager* m = Instance();
    return m ? m->playByName(soundName(sInd), false) : invalidHandle(soundName(sInd));
}

// Clips always come from the resources; the bundle names where they used to be packed.
SoundManager::Handle SoundManager::PlaySound(const std::string&, int sInd) {
    return PlaySound(sInd);
}
SoundManager::Handle SoundManager::PlaySoundUI(const std::string&, int sInd) {
    return PlaySoundUI(sInd);
}

SoundManager::Handle SoundManager::PlaySound(std::shared_ptr<const eng::AudioClip> clip) {
    SoundManager* m = Instance();
    return m ? m->playClip(std::move(clip), true) : invalidHandle("");
}

SoundManager::Handle SoundManager::PlaySoundUI(std::shared_ptr<const eng::AudioClip> clip) {
    SoundManager* m = Instance();
    return m ? m->playClip(std::move(clip), false) : invalidHandle("");
}

void SoundManager::PlaySoundWithDelay(const std::string& name, float delay, bool pausable) {
    if (SoundManager* m = Instance()) m->startSequence(m->playLater(name, delay, pausable));
}

// Counts all handles still in _sounds, including those loading and those finished but not yet
// removed.
int SoundManager::liveCountNamed(const std::string& name) const {
    return static_cast<int>(std::count_if(_sounds.begin(), _sounds.end(),
                                          [&](const Handle& s) { return s->Name == name; }));
}

eng::AudioSource* SoundManager::makeSoundSource(const std::string& objectName, bool pausable) {
    eng::GameObject* go = eng::World::current().createGameObject(objectName, &transform());
    auto* src = go->addComponent<eng::AudioSource>();
    src->priority = 128;
    // The clip is assigned later by the caller, which then starts playback itself. Mute and volume
    // are set here so that the first samples already respect them.
    src->playOnAwake = false;
    src->mute = _settings.GetSoundMuted();
    src->volume = _settings.GetSoundVolumeCorrected();
    src->ignoreListenerPause = !pausable;
    return src;
}

SoundManager::Handle SoundManager::playByName(const std::string& name, bool pausable) {
    auto h = std::make_shared<SMSound>();
    h->Name = name;
    h->IsPausable = pausable;
    if (name.empty() || name == "S0") {
        h->IsValid = false;
        return h;
    }
    // Rapid repeats (button mashing, steps) must not pile up.
    if (liveCountNamed(name) >= maxSameName || static_cast<int>(_sounds.size()) >= maxLiveByName) {
        h->IsValid = false;
        return h;
    }
    eng::AudioSource* src = makeSoundSource("Sound: " + name, pausable);
    h->Source = src;
    // Listed before its clip is loaded, so a sound that is still loading counts towards both
    // limits above.
    _sounds.push_back(h);
    if (auto it = _preloadedClips.find(name); it != _preloadedClips.end()) {
        src->clip = it->second.clip;
        src->play();
        return h;
    }
    // Must be set before the sequence starts: loadAndPlay clears it when the load ends, and until
    // then it keeps the clean-up from taking the silent source for a finished sound.
    h->IsLoading = true;
    h->LoadingCoroutine = startSequence(loadAndPlay(h));
    return h;
}

// Loads take turns: three uncached sounds asked for in one frame are loaded one after another. The
// handle is passed by value, which keeps the SMSound alive across the waits.
eng::Sequence SoundManager::loadAndPlay(Handle sound) {
    while (_loadingInProgress) co_await eng::nextFrame();
    _loadingInProgress = true;
    sound->IsPossessedLoading = true;
    auto request = eng::Resources::loadAsync<eng::AudioClip>(soundsPath + sound->Name);
    while (!request->isDone) co_await eng::nextFrame();
    // The slot is released whether or not a clip was found; otherwise the sequences waiting above
    // would never go on.
    _loadingInProgress = false;
    sound->IsPossessedLoading = false;
    sound->IsLoading = false;
    // A missing clip leaves the source silent; it is cleaned up as finished.
    if (eng::AudioSource* s = sound->Source.get()) {
        s->clip = request->asset;
        s->play();
    }
}

SoundManager::Handle SoundManager::playClip(std::shared_ptr<const eng::AudioClip> clip,
                                            bool pausable) {
    auto h = std::make_shared<SMSound>();
    h->IsPausable = pausable;
    // Only the total is limited here. Unlike playByName, the same clip may be repeated up to that
    // total.
    if (!clip || static_cast<int>(_sounds.size()) >= maxLiveByClip) {
        h->IsValid = false;
        return h;
    }
    h->Name = clip->name();
    eng::AudioSource* src = makeSoundSource("Sound: " + clip->name(), pausable);
    h->Source = src;
    _sounds.push_back(h);
    // Moved from only now, because the clip's name is read twice above.
    src->clip = std::move(clip);
    src->play();
    return h;
}

// A pausable delay counts scaled time, so it stands still at time scale 0, while the other kind
// keeps running. A delay of 0 or less plays without waiting a frame. The limits on live sounds are
// checked when the delay ends, not when it is requested.
eng::Sequence SoundManager::playLater(std::string name, float delay, bool pausable) {
    while (delay > 0) {
        co_await eng::nextFrame();
        delay -= pausable ? eng::Time::deltaTime() : eng::Time::unscaledDeltaTime();
    }
    playByName(name, pausable);
}

void SoundManager::Stop(SMSound& sound) {
    if (sound.IsLoading) {
        sound.LoadingCoroutine.stop();
        sound.IsLoading = false;
        // The stopped sequence can no longer release the loading slot, so it is released here.
        // Without this, later loads would wait forever. A sound still queued does not hold the
        // slot and must leave it alone.
        if (sound.IsPossessedLoading) {
            sound.IsPossessedLoading = false;
            _loadingInProgress = false;
        }
        return;
    }
    // The finished-sound clean-up removes it in a later frame.
    if (eng::AudioSource* s = sound.Source.get()) s->stop();
}

void SoundManager::StopAllPausableSounds() {
    SoundManager* m = Instance();
    if (!m) return;
    // Stop does not remove entries from _sounds, so the loop can go on. Pausable sounds that are
    // still loading already have a source, so their loads are cancelled too.
    for (const auto& s : m->_sounds) {
        const eng::AudioSource* src = s->Source.get();
        if (src && !src->ignoreListenerPause) m->Stop(*s);
    }
}

void SoundManager::LoadSound(const std::string& name) {
    SoundManager* m = Instance();
    if (!m) return;
    if (auto it = m->_preloadedClips.find(name); it != m->_preloadedClips.end()) {
        // Loads are counted: two LoadSound calls for a name need two plain UnloadSound calls
        // before the clip is dropped, or one with force. A clip that cannot be loaded gets no
        // entry.
        ++it->second.level;
        return;
    }
    if (auto clip = eng::Resources::load<eng::AudioClip>(soundsPath + name))
        m->_preloadedClips[name] = PreloadedClip{std::move(clip), 1};
}

void SoundManager::UnloadSound(const std::string& name, bool force) {
    // Leaves early during shutdown without the warning that Instance would log.
    if (applicationIsQuitting()) return;
    SoundManager* m = Instance();
    if (!m) return;
    auto it = m->_preloadedClips.find(name);
    if (it == m->_preloadedClips.end()) return;
    if (force || --it->second.level <= 0) m->_preloadedClips.erase(it);
}

// --- every frame

void SoundManager::update() {
    removeOneFinishedSound();
    if (_settings.AutoPause) {
        // With AutoPause a time scale of 0.05 pauses the listener and 0.5 resumes it. The setter
        // is called only when the state differs.
        const bool pause = eng::Time::timeScale() < 0.1f;
        if (eng::AudioListener::pause() != pause) eng::AudioListener::setPause(pause);
    }
    updateMusic();
}

// Removes at most one sound per call, so five finished sounds take five frames to clear. Returning
// straight after the erase also means the invalidated iterator is not used again.
void SoundManager::removeOneFinishedSound() {
    const bool listenerPaused = eng::AudioListener::pause();
    for (auto it = _sounds.begin(); it != _sounds.end(); ++it) {
        SMSound& s = **it;
        if (s.IsLoading) continue;
        eng::AudioSource* src = s.Source.get();
        if (src && src->isPlaying()) continue;
        const bool pausable = src ? !src->ignoreListenerPause : s.IsPausable;
        // A pausable sound may be silent only because the listener is paused, so it is kept until
        // the pause ends.
        if (pausable && listenerPaused) continue;
        // Callers may still hold this handle; once it is marked invalid, its operations no longer
        // touch the source.
        s.IsValid = false;
        if (src) eng::World::current().destroy(&src->gameObject());
        _sounds.erase(it);
        return;
    }
}

void SoundManager::lateUpdate() {
    for (const auto& s : _sounds) {
        if (!s->IsAttachedToTransform) continue;
        const eng::Transform* t = s->Attach.get();
        eng::AudioSource* src = s->Source.get();
        if (t && src) src->transform().setPosition(t->position());
    }
}

void SoundManager::updateMusic() {
    // Unscaled time keeps the fades moving while the game's time scale is 0.
    const float dt = eng::Time::unscaledDeltaTime();
    if (_music.FadingIn) {
        if (eng::AudioSource* src = _music.source.get()) {
            _music.Timer += dt;
            if (_music.Timer >= _music.FadingTime) {
                src->volume = _music.TargetVolume;
                _music.FadingIn = false;
            } else {
                // The volume rises linearly: with a fade of 2 seconds and a target of 0.8, it is
                // 0.2 after half a second.
                src->volume =
                    std::clamp(_music.Timer / _music.FadingTime, 0.0f, 1.0f) * _music.TargetVolume;
            }
        } else {
            _music.FadingIn = false;
        }
    }
    // Several old tracks can fade at once after quick changes of music. Each goes from its own
    // StartVolume to 0: 0.6 over 2 seconds is 0.45 after half a second, and at the end its object
    // is destroyed.
    for (auto it = _musicFadingsOut.begin(); it != _musicFadingsOut.end();) {
        eng::AudioSource* src = it->source.get();
        if (!src) {
            it = _musicFadingsOut.erase(it);
            continue;
        }
        it->Timer += dt;
        if (it->Timer >= it->FadingTime) {
            eng::World::current().destroy(&src->gameObject());
            it = _musicFadingsOut.erase(it);
            continue;
        }
        src->volume = it->StartVolume * (1.0f - it->Timer / it->FadingTime);
        ++it;
    }
}

// --- music

void SoundManager::PlayMusic(const std::string& name) {
    if (SoundManager* m = Instance()) m->playMusicNamed(name, nullptr);
}

void SoundManager::PlayMusic(int sInd) {
    PlayMusic(soundName(sInd));
}

void SoundManager::PlayMusic(int sInd, float& clipLength) {
    // The value -2 means that no new track was started: there is no manager, the name is empty or
    // that track is already current. Otherwise clipLength receives the clip's length, or 0 if the
    // clip was not found.
    clipLength = -2;
    if (SoundManager* m = Instance()) m->playMusicNamed(soundName(sInd), &clipLength);
}

void SoundManager::StopMusic() {
    if (SoundManager* m = Instance()) m->stopMusic();
}

void SoundManager::playMusicNamed(const std::string& name, float* clipLength) {
    if (name.empty() || name == _currentMusicName) {
        if (clipLength) *clipLength = -2;
        return;
    }
    stopMusic();
    // Set after stopMusic, which clears the current name.
    _currentMusicName = name;
    auto clip = eng::Resources::load<eng::AudioClip>(musicPath + name);
    if (clipLength) *clipLength = clip ? clip->length() : 0.0f;

    eng::GameObject* go = eng::World::current().createGameObject("Music: " + name, &transform());
    auto* src = go->addComponent<eng::AudioSource>();
    src->loop = true;
    src->priority = 0;
    src->playOnAwake = false;
    src->mute = _settings.GetMusicMuted();
    src->ignoreListenerPause = true;
    src->clip = std::move(clip);
    src->volume = 0;
    src->play();

    _music =
        SMMusic{name, src, 0, _settings.MusicFadeTime, _settings.GetMusicVolumeCorrected(), true};
    // Without a fade the track gets its full volume now instead of at the next update.
    if (_music.FadingTime <= 0) {
        src->volume = _music.TargetVolume;
        _music.FadingIn = false;
    }
}

void SoundManager::stopMusic() {
    _currentMusicName.clear();
    if (eng::AudioSource* src = _music.source.get()) {
        if (_settings.MusicFadeTime > 0) {
            // The fade starts from the present volume, so a track stopped halfway through its own
            // fade-in does not jump.
            _musicFadingsOut.push_back(
                SMMusicFadingOut{_music.name, src, 0, _settings.MusicFadeTime, src->volume});
        } else {
            eng::World::current().destroy(&src->gameObject());
        }
    }
    // From here the old source belongs to the fade-out list or is destroyed. Later music volume
    // and mute changes therefore do not reach a track that is fading out.
    _music = SMMusic{};
}

// --- volumes and mutes

void SoundManager::saveSettings() const {
    // While an ad has silenced the game the live volumes are 0; the player's stay stored, so
    // a game killed during the ad does not lose them.
    if (isInMuteOnAd)
        _settings.SaveSettings(tempSoundVolume, tempMusicVolume);
    else
        _settings.SaveSettings();
}

void SoundManager::applySoundVolume() {
    for (const auto& s : _sounds)
        if (eng::AudioSource* src = s->Source.get())
            src->volume = _settings.GetSoundVolumeCorrected() * s->SelfVolume;
}

void SoundManager::applyMusicVolume() {
    eng::AudioSource* src = _music.source.get();
    if (!src) return;
    // Ends a running fade-in, so the new volume is heard at once and the ramp does not overwrite
    // it on the next update.
    _music.FadingIn = false;
    _music.TargetVolume = _settings.GetMusicVolumeCorrected();
    src->volume = _music.TargetVolume;
}

void SoundManager::applySoundMute() {
    for (const auto& s : _sounds)
        if (eng::AudioSource* src = s->Source.get()) src->mute = _settings.GetSoundMuted();
}

void SoundManager::applyMusicMute() {
    if (eng::AudioSource* src = _music.source.get()) src->mute = _settings.GetMusicMuted();
}

void SoundManager::SetSoundVolume(float v) {
    SoundManager* m = Instance();
    if (!m) return;
    // A change during an ad is the player's: kept (and saved) for the unmute, while the game
    // stays silent until the ad ends.
    if (isInMuteOnAd) {
        tempSoundVolume = v;
        m->saveSettings();
        return;
    }
    m->setSoundVolumeLive(v);
}

void SoundManager::setSoundVolumeLive(float v) {
    _settings.SetSoundVolume(v);
    saveSettings();
    applySoundVolume();
    // Sent after the sources are updated, so listeners that ask for the volume get the new one. A
    // change made during an ad sends no event until the ad ends, since the live volume stays 0.
    EventManager::TriggerEvent(MyEventsNames::SOUND_VOLUME_CHANGED, true);
}

void SoundManager::SetMusicVolume(float v) {
    SoundManager* m = Instance();
    if (!m) return;
    if (isInMuteOnAd) {
        tempMusicVolume = v;
        m->saveSettings();
        return;
    }
    m->setMusicVolumeLive(v);
}

void SoundManager::setMusicVolumeLive(float v) {
    _settings.SetMusicVolume(v);
    saveSettings();
    applyMusicVolume();
}

// Mutes are not held back during an ad. The saveSettings call still writes the player's volumes
// then, not the zeros.
void SoundManager::SetSoundMuted(bool b) {
    SoundManager* m = Instance();
    if (!m) return;
    m->_settings.SetSoundMuted(b);
    m->saveSettings();
    m->applySoundMute();
    EventManager::TriggerEvent(MyEventsNames::SOUND_MUTE_CHANGED, true);
}

void SoundManager::SetMusicMuted(bool b) {
    SoundManager* m = Instance();
    if (!m) return;
    m->_settings.SetMusicMuted(b);
    m->saveSettings();
    m->applyMusicMute();
}

float SoundManager::GetSoundVolume() {
    const SoundManager* m = Instance();
    return (m ? m->_settings : defaultSettings()).GetSoundVolume();
}

float SoundManager::GetMusicVolume() {
    const SoundManager* m = Instance();
    return (m ? m->_settings : defaultSettings()).GetMusicVolume();
}

bool SoundManager::isSoundMuted() {
    const SoundManager* m = Instance();
    return (m ? m->_settings : defaultSettings()).GetSoundMuted();
}

bool SoundManager::GetMusicMuted() {
    const SoundManager* m = Instance();
    return (m ? m->_settings : defaultSettings()).GetMusicMuted();
}

void SoundManager::muteOnAd() {
    // A second ad before the first one ended must not take the zeros for the player's volumes.
    SoundManager* m = Instance();
    if (isInMuteOnAd || !m) return;
    tempSoundVolume = GetSoundVolume();
    tempMusicVolume = GetMusicVolume();
    // Must come after the two reads and before the zeros. setSoundVolumeLive saves at once, and
    // only with this flag set does saveSettings write the remembered volumes: a player at 0.7
    // keeps 0.7 in the preferences while the live value is 0.
    isInMuteOnAd = true;
    m->setSoundVolumeLive(0);
    m->setMusicVolumeLive(0);
}

void SoundManager::unmuteOnAd() {
    // Without an ad mute there is nothing to give back.
    if (!isInMuteOnAd) return;
    isInMuteOnAd = false;
    SoundManager* m = Instance();
    if (!m) return;
    // Restores the latest choice, not always the one from before the ad: 0.7 at the start and 0.4
    // picked during the ad gives 0.4.
    m->setSoundVolumeLive(tempSoundVolume);
    m->setMusicVolumeLive(tempMusicVolume);
}

// Has an effect only without AutoPause; with it, update sets the listener from the time scale and
// would undo a manual pause on the next frame.
void SoundManager::Pause() {
    SoundManager* m = Instance();
    if (m && !m->_settings.AutoPause) eng::AudioListener::setPause(true);
}

void SoundManager::UnPause() {
    SoundManager* m = Instance();
    if (m && !m->_settings.AutoPause) eng::AudioListener::setPause(false);
}

}  // namespace gh
