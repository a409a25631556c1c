/*
 * Turns the sounds of the running sources into one ranked list of voices per frame and passes it
 * to the backend. The list is gathered, sorted, cut to the backend's voice count and then filled
 * in relative to the listener. The voice ids carry a sound over from one frame to the next. The
 * last list stays in voices_ and voiced_ for the queries made between frames.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

// A null backend is replaced here, so the other methods can dereference backend_ without a check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentBackend>()) {}

AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioSystem> AudioSystem::create(bool headless) {
    if (!headless) {
        std::string error;
        if (auto device = OpenAlBackend::open(error))
            return std::make_unique<AudioSystem>(std::move(device));
        log::warn("no sound: {}; the game plays silently", error);
    }
    return std::make_unique<AudioSystem>();
}

void AudioSystem::lateUpdate() {
    const World* world = &World::current();
    struct Wanted {
        const AudioSource* source;
        AudioSource::Sound sound;
    };
    std::vector<Wanted> wanted;
    std::vector<AudioSource::Sound> sounds;
    for (const AudioSource* s : AudioSource::all()) {
        if (s->world() != world || !s->isActiveAndEnabled()) continue;
        sounds.clear();
        s->runningSounds(sounds);
        for (auto& snd : sounds) wanted.push_back({s, std::move(snd)});
    }
    // Ties go to the sound that started first, so voices do not flip between equals.
    std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) {
        if (a.source->priority != b.source->priority)
            return a.source->priority < b.source->priority;
        return a.sound.id < b.sound.id;
    });
    const auto voices = static_cast<std::size_t>(std::max(0, backend_->voiceCount()));
    // Cut only after sorting: with 32 voices and 40 sounds, the last 8 in the ranking are left out
    // this frame.
    if (wanted.size() > voices) wanted.resize(voices);

    Vec3 ear{0.0f};
    Quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    if (const AudioListener* l = AudioListener::active()) {
        ear = l->transform().position();
        facing = l->transform().rotation();
    }
    backend_->setListener(ear, facing, AudioListener::volume());

    voices_.clear();
    voiced_.clear();
    for (auto& w : wanted) {
        const AudioSource& s = *w.source;
        AudioVoice v;
        v.id = w.sound.id;
        v.clip = std::move(w.sound.clip);
        v.offset = w.sound.position;
        // Only the source's volume has an upper limit: volume 0.5 with a scale of 3 gives 1.5. A
        // muted source still takes up voices, at gain 0.
        v.gain =
            s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * std::max(0.0f, w.sound.volumeScale);
        v.pitch = s.pitch;
        v.loop = w.sound.loop;
        // With the ear at x = 0, the object at x = 10 and a blend of 0.5, the voice sits at x = 5.
        const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
        v.spatial = blend > 0;
        // A partial blend brings the sound part of the way from the ear to its object.
        if (v.spatial) v.position = glm::mix(ear, s.transform().position(), blend);
        v.minDistance = std::max(0.01f, s.minDistance);
        // Bounded by the minimum just set, so 0.01 <= minDistance <= maxDistance holds for the
        // backend.
        v.maxDistance = std::max(v.minDistance, s.maxDistance);
        voices_.push_back(std::move(v));
        voiced_.insert(&s);
    }
    backend_->play(voices_);
}

}  // namespace eng
