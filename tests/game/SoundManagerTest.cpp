/*
 * Checks SoundManager from loading a clip to removing its object, along with music fades, volumes,
 * mutes, ads and pausing. Silent WAV files of known length are written to a temporary content
 * directory, and the manager comes into being on first use. A play call returns a handle at once;
 * the clip loads in later frames, one at a time, and finished sounds are removed one per frame.
 * Many checks therefore depend on exactly how many frames have run. The player's volumes live in
 * the preferences, apart from what is heard during an ad.
 */
#include <cstdint>
#include <fstream>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"
#include "game/core/MyEventsNames.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundManagerComponent.h"
#include "support/TempDir.h"

using gh::SoundManager;

namespace {

// A silent 16-bit mono WAV of `seconds`.
void writeWav(const std::filesystem::path& file, float seconds) {
    std::filesystem::create_directories(file.parent_path());
    const std::uint32_t rate = 8000;
    // Half a second gives 4000 samples and 8000 bytes of data.
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t data = frames * 2;
    std::ofstream f(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes of tag and length: 4 for WAVE, 24 for the format
    // chunk and 8 for the data header make 36, plus the samples.
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    // Format chunk of 16 bytes: PCM, one channel, the rate, bytes per second, bytes per sample and
    // bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    std::vector<char> zeros(data, 0);
    f.write(zeros.data(), data);
}

class Sound : public gt::GameWorld {
  protected:
    // Files and paths are in place before a test first asks for the manager. S12 lasts 5 s so that
    // it outlives the checks on crowding; the other sounds end after 0.5 s.
    void SetUp() override {
        GameWorld::SetUp();
        eng::ContentPaths::set(dir.path() / "content", dir.path() / "assets");
        for (const char* n : {"S10", "S11", "S20"})
            writeWav(sounds / (std::string(n) + ".wav"), 0.5f);
        writeWav(sounds / "S12.wav", 5);
        for (const char* n : {"S155", "S323", "S166"})
            writeWav(music / (std::string(n) + ".wav"), 10);
        world.createGameObject("Managers")->addComponent<gh::EventManager>();
    }
    // Time scale, content paths and the resource cache outlast a test. The cache is emptied
    // because its clips came from the temporary directory, and the next test may write others
    // under the same names.
    void TearDown() override {
        eng::Time::setTimeScale(1);
        eng::ContentPaths::set(GH_CONTENT_DIR, GH_ASSET_DIR);
        eng::Resources::clearCache();
        GameWorld::TearDown();
    }
    // Write the settings before the first use of the manager, as both callers do.
    void settingsFile(const std::string& json) {
        dir.write("content/resources/SoundManagerSettings.json", json);
    }
    SoundManager& sm() { return *SoundManager::Instance(); }
    std::size_t live() { return sm().liveSounds().size(); }
    // Gives -1, which is no possible volume, when no music is playing.
    float musicVolume() { return sm().musicSource() ? sm().musicSource()->volume : -1; }

    test::TempDir dir;
    // Built from dir, so dir has to stay declared above these two.
    std::filesystem::path sounds = dir.path() / "assets/SoundManager/Sounds";
    std::filesystem::path music = dir.path() / "assets/SoundManager/Music";
};

}  // namespace

TEST_F(Sound, WithNothingStoredTheVolumesAreFullAndNothingIsMuted) {
    eng::log::Capture cap;
    EXPECT_FLOAT_EQ(SoundManager::GetSoundVolume(), 1);
    EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 1);
    EXPECT_FALSE(SoundManager::isSoundMuted());
    EXPECT_FALSE(SoundManager::GetMusicMuted());
    EXPECT_TRUE(cap.contains("SoundManagerSettings not founded resources. Using default settings"));
    EXPECT_EQ(sm().gameObject().name, "SoundManager (singleton)");
    EXPECT_TRUE(sm().gameObject().scene()->isPersistent());
    // A refused sound still gives a handle, never null, so callers can chain setters without
    // checking.
    auto h = SoundManager::PlaySound(0);
    EXPECT_FALSE(h->IsValid);
    h->SetVolume(0.5f).SetLooped(true);  // harmless on an invalid handle
    EXPECT_EQ(live(), 0u);
}

TEST_F(Sound, ASoundLoadsPlaysAndIsCleanedUpWhenFinished) {
    auto h = SoundManager::PlaySound(10);
    ASSERT_TRUE(h->IsValid);
    EXPECT_TRUE(h->IsLoading);
    ASSERT_TRUE(h->Source);
    EXPECT_EQ(h->Source->gameObject().name, "Sound: S10");
    EXPECT_EQ(h->Source->transform().parent(), &sm().transform());
    EXPECT_EQ(h->Source->priority, 128);
    EXPECT_FALSE(h->Source->ignoreListenerPause);
    // Leaves time for the clip to load and start; the sound's 0.5 s count from there.
    frames(2);
    EXPECT_FALSE(h->IsLoading);
    EXPECT_TRUE(h->Source->isPlaying());
    run(0.5);
    EXPECT_EQ(live(), 0u);
    // The caller may hold the handle longer than the sound lives. It then turns invalid instead of
    // dangling.
    EXPECT_FALSE(h->IsValid);
    EXPECT_TRUE(SoundManager::PlaySoundUI(10)->Source->ignoreListenerPause);
}

// The missing file is noticed only when loading is tried, so the handle is valid at first. One
// frame ends the loading without a clip and the next removes the sound.
TEST_F(Sound, AMissingClipPlaysNothingAndIsRemovedOnAFollowingFrame) {
    auto h = SoundManager::PlaySound(77);
    ASSERT_TRUE(h->IsValid);
    frames(1);
    EXPECT_FALSE(h->IsLoading);
    ASSERT_TRUE(h->Source);
    EXPECT_FALSE(h->Source->clip);
    EXPECT_EQ(live(), 1u);
    frames(1);
    EXPECT_EQ(live(), 0u);
    EXPECT_FALSE(h->Source) << "its object is gone";
}

// Both are asked for in the same frame, but b has to wait until a has left the only loading slot.
TEST_F(Sound, OneClipLoadsAtATime) {
    auto a = SoundManager::PlaySound(10);
    auto b = SoundManager::PlaySound(11);
    frames(1);
    EXPECT_FALSE(a->IsLoading);
    EXPECT_TRUE(a->Source->isPlaying());
    EXPECT_TRUE(b->IsLoading) << "waited for the loading slot";
    frames(1);
    EXPECT_FALSE(b->IsLoading);
    EXPECT_TRUE(b->Source->isPlaying());
}

// At most six of one name and nine in all. The refused S12 does not count, so 6 + 3 fill the nine
// places and the next is turned down.
TEST_F(Sound, RepeatsAndCrowdsAreRefused) {
    std::vector<SoundManager::Handle> same;
    for (int i = 0; i < 7; ++i) same.push_back(SoundManager::PlaySound(12));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(same[i]->IsValid);
    EXPECT_FALSE(same[6]->IsValid) << "a seventh of one name";
    frames(10);
    EXPECT_EQ(live(), 6u);
    EXPECT_TRUE(SoundManager::PlaySound(10)->IsValid);
    EXPECT_TRUE(SoundManager::PlaySound(11)->IsValid);
    EXPECT_TRUE(SoundManager::PlaySound(20)->IsValid);
    // S21 has no file, but that is not the reason: a missing clip would still give a valid handle
    // here.
    EXPECT_FALSE(SoundManager::PlaySound(21)->IsValid) << "a tenth sound";
    auto clip = eng::Resources::load<eng::AudioClip>("SoundManager/Sounds/S20");
    EXPECT_TRUE(SoundManager::PlaySound(clip)->IsValid) << "given clips have their own limit";
}

TEST_F(Sound, FinishedSoundsGoOnePerFrame) {
    // Preloading lets both copies start in the same frame. Loaded one after the other, they would
    // also end in different frames and prove nothing.
    settingsFile(R"({"PreloadedLoadedClips": ["SoundManager/Sounds/S10"]})");
    SoundManager::PlaySound(10);
    SoundManager::PlaySound(10);  // both start now and end together
    // Counts frames so that the loop ends even if no sound is ever removed.
    int n = 0;
    while (live() == 2 && n++ < 60) frames(1);
    EXPECT_EQ(live(), 1u) << "one removed in the frame they ended";
    frames(1);
    EXPECT_EQ(live(), 0u);
}

TEST_F(Sound, PreloadedClipsPlayAtOnce) {
    settingsFile(R"({"PreloadedLoadedClips": ["SoundManager/Sounds/S20"], "MusicFadeTime": 1})");
    auto h = SoundManager::PlaySound(20);
    EXPECT_FALSE(h->IsLoading);
    EXPECT_TRUE(h->Source->isPlaying());
    EXPECT_FLOAT_EQ(sm().GetSettings().MusicFadeTime, 1);
}

TEST_F(Sound, MusicCrossfadesAndSeveralOldTracksFadeOut) {
    SoundManager::PlayMusic(155);
    EXPECT_EQ(sm().currentMusicName(), "S155");
    auto* first = sm().musicSource();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->loop);
    EXPECT_EQ(first->priority, 0);
    EXPECT_TRUE(first->ignoreListenerPause);
    run(1);
    EXPECT_NEAR(first->volume, 0.5f, 0.03f);
    float len = 0;
    SoundManager::PlayMusic(155, len);
    // A length of -2 means that nothing was started; the fade-in running at that moment goes on
    // undisturbed.
    EXPECT_EQ(len, -2) << "the track already plays";
    EXPECT_EQ(sm().fadingOutCount(), 0u);
    run(1.1);
    EXPECT_FLOAT_EQ(first->volume, 1);

    SoundManager::PlayMusic(323, len);
    EXPECT_NEAR(len, 10, 1e-3);
    run(1);
    EXPECT_NEAR(first->volume, 0.5f, 0.03f) << "the old track fades out over 2 s";
    EXPECT_NEAR(sm().musicSource()->volume, 0.5f, 0.03f) << "while the new one fades in";
    sm().playMusicFinal();
    // S155 is halfway through its fade and S323 has just begun one. After 1.1 s the first has
    // passed its 2 s and is gone; the second needs its own 2 s, although it started from half
    // volume.
    EXPECT_EQ(sm().fadingOutCount(), 2u);
    run(1.1);
    EXPECT_EQ(sm().fadingOutCount(), 1u);
    run(1);
    EXPECT_EQ(sm().fadingOutCount(), 0u);
    SoundManager::StopMusic();
    EXPECT_EQ(sm().currentMusicName(), "");
}

// At 0.5 s the fade-in would be near a quarter. The new volume applies at once, and the second
// check shows that the fade does not go on to change it.
TEST_F(Sound, AMusicVolumeChangeEndsTheFadeInAtTheNewVolume) {
    SoundManager::PlayMusic(155);
    run(0.5);
    SoundManager::SetMusicVolume(0.6f);
    EXPECT_FLOAT_EQ(musicVolume(), 0.6f);
    run(1);
    EXPECT_FLOAT_EQ(musicVolume(), 0.6f);
}

TEST_F(Sound, VolumesAndMutesAreSavedAppliedAndAnnouncedSeparately) {
    gt::EventLog log;
    log.listen(gh::MyEventsNames::SOUND_VOLUME_CHANGED);
    log.listen(gh::MyEventsNames::SOUND_MUTE_CHANGED);
    auto h = SoundManager::PlaySound(12);
    h->SetVolume(0.5f);
    SoundManager::PlayMusic(155);
    SoundManager::SetSoundVolume(0.4f);
    // The sound's own volume times the global one: 0.5 * 0.4 = 0.2. Changing the global volume
    // must keep the sound's own share.
    EXPECT_FLOAT_EQ(h->Source->volume, 0.2f);
    EXPECT_EQ(log.heard, (std::vector<std::string>{"soundvolumechanged true"}));
    SoundManager::SetSoundMuted(true);
    EXPECT_TRUE(h->Source->mute);
    EXPECT_EQ(log.heard.back(), "soundmutechanged true");
    SoundManager::SetMusicMuted(true);
    EXPECT_TRUE(sm().musicSource()->mute);
    EXPECT_EQ(log.heard.size(), 2u) << "music changes announce nothing";
    EXPECT_FLOAT_EQ(prefs().getFloat("SM_SoundVolume"), 0.4f);
    EXPECT_FLOAT_EQ(prefs().getFloat("SM_MusicVolume"), 1);
    EXPECT_EQ(prefs().getInt("SM_SoundMute"), 1);
    EXPECT_EQ(prefs().getInt("SM_MusicMute"), 1);
    EXPECT_TRUE(SoundManager::PlaySound(10)->Source->mute) << "new sounds start muted";

    // Needs no game object, since its toggles act on the manager's shared state. Both mutes are on
    // at this point, so one toggle each turns them off.
    gh::SoundManagerComponent c;  // the settings menu's bindings
    c.ToggleSoundMuted();
    c.ToggleMusicMuted();
    EXPECT_FALSE(SoundManager::isSoundMuted());
    EXPECT_FALSE(SoundManager::GetMusicMuted());
}

// The volumes read 0 during an ad while the preferences keep the player's values. A second
// muteOnAd must not take the 0 for the player's volume, or unmuteOnAd would bring back silence.
TEST_F(Sound, AnAdSilencesTheGameWithoutLosingThePlayersVolumes) {
    SoundManager::SetSoundVolume(0.4f);
    SoundManager::SetMusicVolume(0.7f);
    SoundManager::PlayMusic(155);
    SoundManager::muteOnAd();
    EXPECT_FLOAT_EQ(SoundManager::GetSoundVolume(), 0);
    EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 0);
    EXPECT_FLOAT_EQ(musicVolume(), 0);
    EXPECT_FLOAT_EQ(prefs().getFloat("SM_SoundVolume"), 0.4f) << "a game killed now keeps them";
    EXPECT_FLOAT_EQ(prefs().getFloat("SM_MusicVolume"), 0.7f);
    SoundManager::muteOnAd();  // a second ad before the first ended
    SoundManager::unmuteOnAd();
    EXPECT_FLOAT_EQ(SoundManager::GetSoundVolume(), 0.4f);
    EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(musicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(prefs().getFloat("SM_SoundVolume"), 0.4f);
    SoundManager::unmuteOnAd();  // without an ad: nothing to give back
    EXPECT_FLOAT_EQ(SoundManager::GetSoundVolume(), 0.4f);
}

TEST_F(Sound, AVolumeChangedDuringAnAdIsKeptAndTheGameStaysSilent) {
    SoundManager::SetSoundVolume(0.4f);
    SoundManager::SetMusicVolume(0.7f);
    SoundManager::PlayMusic(155);
    auto loop = SoundManager::PlaySound(10);
    // Looped so that the 0.5 s clip is still there to be checked after the ad.
    loop->SetLooped(true);
    frames(2);
    SoundManager::muteOnAd();
    // During an ad a new volume goes to the preferences and becomes the one to give back, while
    // what is heard stays at 0.
    SoundManager::SetSoundVolume(0.9f);  // the settings menu, while the ad plays
    SoundManager::SetMusicVolume(0.2f);
    EXPECT_FLOAT_EQ(SoundManager::GetSoundVolume(), 0) << "still silent";
    EXPECT_FLOAT_EQ(musicVolume(), 0);
    ASSERT_TRUE(loop->Source);
    EXPECT_FLOAT_EQ(loop->Source->volume, 0);
    EXPECT_FLOAT_EQ(prefs().getFloat("SM_SoundVolume"), 0.9f) << "saved as the player's";
    EXPECT_FLOAT_EQ(prefs().getFloat("SM_MusicVolume"), 0.2f);
    SoundManager::unmuteOnAd();
    EXPECT_FLOAT_EQ(SoundManager::GetSoundVolume(), 0.9f);
    EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(musicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(loop->Source->volume, 0.9f);
}

TEST_F(Sound, PausedGameTimeHoldsPausableSoundsButNotTheInterface) {
    auto game = SoundManager::PlaySound(10);
    auto click = SoundManager::PlaySoundUI(11);
    // Enough frames for both clips to pass through the loading slot and start before the time is
    // stopped.
    frames(3);
    eng::Time::setTimeScale(0);
    // The manager notices the stopped time scale in a frame and then pauses the listener.
    // Interface sounds ignore that pause and play to their end.
    frames(1);
    EXPECT_TRUE(eng::AudioListener::pause());
    run(1);
    EXPECT_EQ(live(), 1u) << "the interface sound ended, the paused one waits";
    EXPECT_TRUE(game->IsValid);
    eng::Time::setTimeScale(1);
    run(0.6);
    EXPECT_EQ(live(), 0u);
    // Has no effect here, because auto pause is on and the listener follows the time scale alone.
    SoundManager::Pause();  // only without auto pause
    EXPECT_FALSE(eng::AudioListener::pause());
}

TEST_F(Sound, DelayedAndAttachedSounds) {
    // The delay runs before the sound exists: nothing is live at 0.45 s, and one sound is at 0.55
    // s.
    SoundManager::PlaySoundWithDelay("S10", 0.5f, true);
    run(0.45);
    EXPECT_EQ(live(), 0u);
    run(0.1);
    ASSERT_EQ(live(), 1u);
    auto* mover = world.createGameObject("mover");
    mover->transform().setPosition({1, 2, 3});
    auto h = SoundManager::PlaySound(11);
    h->AttachToObject(&mover->transform()).Set3D(true);
    // The position is taken over on attaching, without waiting for a frame; after that it follows
    // the target from frame to frame.
    EXPECT_EQ(h->Source->transform().position(), eng::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(h->Source->spatialBlend, 1);
    mover->transform().setPosition({4, 0, 0});
    frames(1);
    EXPECT_EQ(h->Source->transform().position(), eng::Vec3(4, 0, 0));
}

TEST_F(Sound, StoppingALoadingSoundFreesTheLoadingSlot) {
    auto a = SoundManager::PlaySound(10);
    auto b = SoundManager::PlaySound(11);
    // Stopped while it holds the loading slot. If the slot were not given back, b would wait for
    // ever.
    a->Stop();
    EXPECT_FALSE(a->IsLoading);
    frames(2);
    EXPECT_FALSE(b->IsLoading);
    EXPECT_TRUE(b->Source->isPlaying());
}

TEST_F(Sound, OnceTheManagerIsGoneNoneIsMadeAgain) {
    SoundManager* m = SoundManager::Instance();
    world.destroy(&m->gameObject());
    frames(1);
    eng::log::Capture cap;
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_TRUE(
        cap.contains("[Singleton] Instance 'SoundManager' already destroyed on application "
                     "quit. Won't create again - returning null."));
    // With no manager left, the call still returns an invalid handle rather than null, so sounds
    // asked for during shutdown do no harm.
    EXPECT_FALSE(SoundManager::PlaySound(10)->IsValid);
    EXPECT_FALSE(SoundManager::IsValid());
}

// The copy goes within a frame and the first manager stays in charge. Its removal must not set the
// mark that keeps a new manager from being made, as the end of the real one does in the test
// above.
TEST_F(Sound, ASecondManagerFromASceneRemovesItself) {
    SoundManager* first = SoundManager::Instance();
    auto* copy = world.createGameObject("another")->addComponent<SoundManager>();
    (void)copy;
    frames(1);
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_TRUE(SoundManager::IsValid()) << "the copy's end is not the game's end";
}
