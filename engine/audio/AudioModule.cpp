/*
 * Connects the audio classes to content: a loader that decodes sound files into AudioClip, and the
 * two components with the fields and operations content can name. It has to run before content
 * that uses them is loaded.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"

namespace eng {

void registerAudioTypes() {
    Resources::registerLoader<AudioClip>(
        {".wav", ".ogg", ".flac"}, [](const std::filesystem::path& file, const std::string& path) {
            // A clip is named by its last path segment, as callers know it ("S10").
            const auto slash = path.rfind('/');
            // "SoundManager/Sounds/S10" gives a clip named "S10"; a path without a slash is used
            // whole.
            return AudioClip::decodeFile(
                file, slash == std::string::npos ? path : path.substr(slash + 1));
        });

    // The quoted names are what content refers to, apart from the C++ members they are bound to.
    // Renaming a member is harmless to content, renaming a string is not.
    TypeRegistry::instance()
        .component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("priority", &AudioSource::priority)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("pause", &AudioSource::pause)
        .op("unPause", &AudioSource::unPause);
    // Registered without fields: a listener has no settings of its own, as pause and volume are
    // global.
    TypeRegistry::instance().component<AudioListener>("AudioListener");
}

}  // namespace eng
