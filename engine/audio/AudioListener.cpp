/*
 * Keeps the list of living listeners and the pause and volume that all sources share. Listeners
 * enter the list when constructed and leave it when destroyed; active() picks the one that counts
 * by searching it on each call, so enabling or disabling needs no bookkeeping.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

namespace {
struct ListenerState {
    std::vector<AudioListener*> listeners;
    bool paused = false;
    float volume = 1.0f;
};
ListenerState& state() {
    static ListenerState s;
    return s;
}
}  // namespace

// Remembers the world current at construction. A listener made without one never matches in
// active().
AudioListener::AudioListener() : world_(World::exists() ? &World::current() : nullptr) {
    state().listeners.push_back(this);
}

AudioListener::~AudioListener() {
    auto& l = state().listeners;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void AudioListener::onEnable() {
    AudioListener* first = active();
    if (first && first != this)
        log::warn("AudioListener on \"{}\": \"{}\" already listens; only one is heard", name(),
                  first->name());
}

void AudioListener::setPause(bool paused) {
    // Setting the same value again changes no clock, so the walk over the sources is skipped.
    if (state().paused == paused) return;
    // The clocks run up to this moment under the old setting.
    for (AudioSource* s : AudioSource::all()) s->catchUp();
    state().paused = paused;
}

bool AudioListener::pause() {
    return state().paused;
}

void AudioListener::setVolume(float volume) {
    state().volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioListener::volume() {
    return state().volume;
}

// First means first constructed, among the enabled listeners of the current world.
AudioListener* AudioListener::active() {
    if (!World::exists()) return nullptr;
    const World* w = &World::current();
    for (AudioListener* l : state().listeners)
        if (l->world_ == w && l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace eng
