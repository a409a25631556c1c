/*
 * Plays each frame's voices on a fixed pool of OpenAL sources that is made when the device opens.
 * Voices are matched by id to the sources already playing: ids that left the list give their
 * source back, known ids get fresh parameters, and new ids take an idle source and start. A clip's
 * samples are uploaded on first use, and the buffer is shared by the sources that play it. Several
 * backends can exist side by side, so the per-frame calls first make their own context current.
 */
#include "engine/audio/OpenAlBackend.h"

#include <cstdlib>
#include <filesystem>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Enough for every sound the game layers at once; phones offer about this many.
constexpr int kMaxVoices = 64;
// How often buffers of clips nobody holds any more are handed back.
constexpr unsigned kPruneEveryFrames = 300;

// The game's axes are +Z forward (left-handed); OpenAL looks down -Z (right-handed).
void toAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Flipping z alone changes the handedness: (0, 0, 5), ahead in the game, becomes (0, 0, -5),
    // ahead in OpenAL.
    out[2] = -v.z;
}
}  // namespace

// Each source is either in idle or in one entry of bound, and play moves it between the two.
struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> sources;  // every voice
    std::vector<ALuint> idle;
    struct Bound {
        ALuint source;
        // Keeps the clip alive while it is bound, so its buffer is not pruned while still attached
        // to a source.
        std::shared_ptr<const AudioClip> clip;
    };
    std::unordered_map<std::uint64_t, Bound> bound;
    struct Buffer {
        // Weak, so that the cache does not keep clips alive. The map key is a bare address, which
        // a later clip can reuse.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::unordered_set<const AudioClip*> refused;  // reported once
    bool spatializeExt = false;
    unsigned frames = 0;

    // OpenAL refuses to delete a buffer that is attached to a source, so the sources are detached
    // and deleted before the buffers, and the context goes before its device. The null and empty
    // checks let this also clean up after an open that stopped halfway.
    ~Impl() {
        if (context) makeCurrent();
        for (ALuint s : sources) alSourceStop(s);
        for (ALuint s : sources) alSourcei(s, AL_BUFFER, 0);
        if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
        if (context) {
            // A context must not be current when it is destroyed. Another backend makes its own
            // current again on its next call.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip.get()); it != buffers.end()) {
            if (it->second.clip.lock() == clip) return it->second.buffer;
            alDeleteBuffers(1, &it->second.buffer);  // an old clip at the same address
            buffers.erase(it);
        }
        if (clip->frames() == 0) return 0;
        // Clears an error left by earlier calls, which alGetError would otherwise report as if it
        // came from this upload.
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        // The size is in bytes: 1000 stereo frames are 2000 samples of 16 bits, so 4000 bytes.
        const auto bytes = static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t));
        if (alGetError() == AL_NO_ERROR)
            alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                         clip->samples().data(), bytes, clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            if (b) alDeleteBuffers(1, &b);
            // A refused clip is not cached and is tried again whenever a voice needs it; insert is
            // true only the first time, which keeps the log to one line until pruneBuffers clears
            // the set.
            if (refused.insert(clip.get()).second)
                log::error("sound \"{}\" could not be given to the sound device", clip->name());
            return 0;
        }
        buffers[clip.get()] = Buffer{clip, b};
        clip->release();  // the device holds the samples now
        return b;
    }

    void pruneBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
        refused.clear();
    }

    // Another device opened meanwhile (a second world) must not take our calls.
    void makeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    void apply(ALuint s, const AudioVoice& v) {
        alSourcef(s, AL_GAIN, v.gain);
        // OpenAL rejects a negative pitch, so -1 becomes 0.01; at the other end 10 becomes 8.
        alSourcef(s, AL_PITCH, std::clamp(v.pitch, 0.01f, 8.0f));
        alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        ALfloat p[3] = {0, 0, 0};
        // A pooled source keeps the settings of the sound it played before, so both branches must
        // set the relative flag and the rolloff.
        if (v.spatial) {
            toAl(v.position, p);
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            // With the clamped inverse model chosen in open, distances 1 and 30 give a quarter of
            // the gain at 4 units. Beyond 30 the gain stays at 1/30 and does not fade to silence.
            alSourcef(s, AL_REFERENCE_DISTANCE, v.minDistance);
            alSourcef(s, AL_MAX_DISTANCE, v.maxDistance);
            alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            // On the listener, unattenuated: a 2D sound.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        }
        alSourcefv(s, AL_POSITION, p);
        // Stereo clips pan too when the device can, as mono ones do.
        if (spatializeExt) alSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, v.spatial ? AL_TRUE : AL_FALSE);
    }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr can only delete Impl where the type is complete.
OpenAlBackend::~OpenAlBackend() = default;

namespace {
// Whether there is anything to play on: a sound server, a sound card, or an OpenAL Soft
// configuration of the caller's. Asking OpenAL without any makes the sound libraries print
// pages of errors before it gives up.
bool anySoundOutput() {
    namespace fs = std::filesystem;
    // With ec, exists and is_directory answer false for an unreadable path instead of throwing.
    std::error_code ec;
    if (const char* conf = std::getenv("ALSOFT_CONF"); conf && *conf) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        for (const char* sock : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(run) / sock, ec)) return true;
    if (const char* pulse = std::getenv("PULSE_SERVER"); pulse && *pulse) return true;
    // The directory alone proves nothing: ALSA's timer and seq entries can be there without a
    // card, while streams are named like pcmC0D0p.
    if (fs::is_directory("/dev/snd", ec))
        for (const auto& e : fs::directory_iterator("/dev/snd", ec))
            if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}
}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string& error) {
    if (!anySoundOutput()) {
        error = "no sound card or sound server";
        return nullptr;
    }
    // From here on an early return destroys impl, which closes whatever was opened so far.
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        error = "the sound device refused a context";
        return nullptr;
    }
    alGetError();
    // Made one at a time, so a device that stops at 32 still yields a pool of 32.
    for (int i = 0; i < kMaxVoices; ++i) {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break;
        impl->sources.push_back(s);
    }
    if (impl->sources.empty()) {
        error = "the sound device has no voices";
        return nullptr;
    }
    // Reversed because play takes from the back, so the first source made is the first used.
    impl->idle.assign(impl->sources.rbegin(), impl->sources.rend());
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    impl->spatializeExt = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
    const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    log::info("sound device \"{}\" with {} voices", name ? name : "?", impl->sources.size());
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

int OpenAlBackend::voiceCount() const {
    return static_cast<int>(impl_->sources.size());
}

void OpenAlBackend::setListener(const Vec3& position, const Quat& rotation, float gain) {
    impl_->makeCurrent();
    ALfloat p[3];
    toAl(position, p);
    alListenerfv(AL_POSITION, p);
    // OpenAL wants six values here, the forward vector and then the up vector.
    ALfloat orientation[6];
    toAl(rotation * math::kForward, orientation);
    toAl(rotation * math::kUp, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, gain);
}

// Earlier voices get first pick of the idle sources, so the caller lists the most important first.
// A voice that finds no source or buffer is skipped and tried again if the next list still has it.
// A sound that ends by itself keeps its source until its id leaves the list.
void OpenAlBackend::play(const std::vector<AudioVoice>& voices) {
    Impl& m = *impl_;
    m.makeCurrent();
    // Free the voices that are no longer wanted first, so new sounds can take them.
    std::unordered_set<std::uint64_t> wanted;
    for (const auto& v : voices) wanted.insert(v.id);
    for (auto it = m.bound.begin(); it != m.bound.end();) {
        if (!wanted.count(it->first)) {
            alSourceStop(it->second.source);
            alSourcei(it->second.source, AL_BUFFER, 0);
            m.idle.push_back(it->second.source);
            it = m.bound.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& v : voices) {
        if (auto it = m.bound.find(v.id); it != m.bound.end()) {
            // A running voice is not restarted or moved in time, so a changed offset or clip under
            // the same id has no effect.
            m.apply(it->second.source, v);
            continue;
        }
        if (m.idle.empty() || !v.clip) continue;
        const ALuint buffer = m.bufferFor(v.clip);
        if (!buffer) continue;
        const ALuint s = m.idle.back();
        m.idle.pop_back();
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        m.apply(s, v);
        // OpenAL rejects an offset past the end. At 44100 Hz, 2 seconds is frame 88200, which in a
        // clip of 50000 frames becomes 49999. The buffer must already be attached for the offset
        // to apply to it.
        const auto frame = static_cast<ALint>(
            std::clamp<double>(v.offset * v.clip->frequency(), 0.0, double(v.clip->frames() - 1)));
        alSourcei(s, AL_SAMPLE_OFFSET, frame);
        alSourcePlay(s);
        m.bound.emplace(v.id, Impl::Bound{s, v.clip});
    }
    if (++m.frames % kPruneEveryFrames == 0) m.pruneBuffers();
}

}  // namespace eng
