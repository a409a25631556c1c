/*
 * Keeps each source's playback positions on the world's real-time clock, without asking a device.
 * Nothing ticks by itself: catchUp() moves the positions on by the time passed since its last
 * call, and the methods that read or change playback call it first, so elapsed time is counted
 * under the settings that held then. Finished sounds are dropped in that same step, and
 * runningSounds() hands out what is left.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// Frame times add up in floating point; a clip ends when its position is this close.
constexpr double kEndSlack = 1e-6;

std::vector<AudioSource*>& registry() {
    static std::vector<AudioSource*> sources;
    return sources;
}

// One counter for all sources, so no two plays share an id; the first is 1.
std::uint64_t nextSoundId() {
    static std::uint64_t id = 0;
    return ++id;
}
}  // namespace

AudioSource::AudioSource() : world_(World::exists() ? &World::current() : nullptr) {
    last_ = now();
    registry().push_back(this);
}

AudioSource::~AudioSource() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<AudioSource*>& AudioSource::all() {
    return registry();
}

double AudioSource::now() const {
    // Without a world the time never moves, so the positions stand still.
    return world_ ? world_->clock().realtime : last_;
}

bool AudioSource::clocksRun() const {
    return !paused_ && !(AudioListener::pause() && !ignoreListenerPause);
}

void AudioSource::catchUp() const {
    const double t = now();
    const double dt = t - last_;
    // Moved on even when the clocks stand still, so time spent paused is discarded instead of
    // being added on resume.
    last_ = t;
    // Another clip put in while playing ends the old one, as the device would.
    if (main_ && main_->clip != clip) main_.reset();
    if (dt <= 0 || !clocksRun() || pitch <= 0) return;
    // At pitch 2, half a second of real time moves the position by 1 s.
    const double step = dt * pitch;
    if (main_) {
        const double len = main_->clip->lengthSeconds();
        main_->position += step;
        // A looping 2 s clip at 2.2 s wraps to 0.2 s and keeps its id, so the loop does not count
        // as a new play. Without loop the playback ends here.
        if (main_->position >= len - kEndSlack) {
            if (loop && len > kEndSlack)
                main_->position = std::fmod(main_->position, len);
            else
                main_.reset();
        }
    }
    for (auto& s : oneShots_) s.position += step;
    std::erase_if(oneShots_, [](const Playback& s) {
        return s.position >= s.clip->lengthSeconds() - kEndSlack;
    });
}

void AudioSource::play() {
    catchUp();
    // The old playback ends even when nothing new can start, and one-shots play on.
    main_.reset();
    paused_ = false;
    if (!clip) return;  // nothing to play; reads as finished at once
    if (!isActiveAndEnabled()) {
        log::warn("AudioSource on \"{}\": cannot play while inactive or disabled", name());
        return;
    }
    main_ = Playback{nextSoundId(), clip, 0.0, 1.0f};
}

void AudioSource::stop() {
    catchUp();
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::pause() {
    catchUp();
    paused_ = true;
}

void AudioSource::unPause() {
    catchUp();
    paused_ = false;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    catchUp();
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        log::warn("AudioSource on \"{}\": cannot play while inactive or disabled", name());
        return;
    }
    oneShots_.push_back(Playback{nextSoundId(), std::move(oneShot), 0.0, volumeScale});
}

// Catches up first, so a clip that has run out since the last frame already reads as finished.
bool AudioSource::isPlaying() const {
    catchUp();
    return (main_ || !oneShots_.empty()) && clocksRun();
}

float AudioSource::time() const {
    catchUp();
    return main_ ? static_cast<float>(main_->position) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    catchUp();
    if (!main_) return;
    const double len = main_->clip->lengthSeconds();
    // Stays just short of the end: 5 s into a 2 s clip becomes 1.999999 s, and negative values
    // become 0.
    main_->position = std::clamp(static_cast<double>(seconds), 0.0, std::max(0.0, len - kEndSlack));
    main_->id = nextSoundId();  // the device voice restarts at the new place
}

void AudioSource::runningSounds(std::vector<Sound>& out) const {
    catchUp();
    // With a pitch of 0 or less the positions do not move, and nothing is reported as sounding.
    if (!clocksRun() || pitch <= 0) return;
    if (main_) out.push_back(Sound{main_->id, main_->clip, main_->position, 1.0f, loop});
    for (const auto& s : oneShots_)
        out.push_back(Sound{s.id, s.clip, s.position, s.volumeScale, false});
}

void AudioSource::onEnable() {
    // Skips the time spent disabled, so it is not charged to sounds started from here on.
    last_ = now();
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

// Drops finished sounds each frame even if nobody asks about this source.
void AudioSource::update() {
    catchUp();
}

}  // namespace eng
