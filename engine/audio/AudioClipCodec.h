/*
 * Reads a clip field from JSON by turning its resource path into a loaded AudioClip. Null clears
 * the field; a value of the wrong kind, a bad path or a failed load is reported to the load
 * context and leaves the field as it was.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/Codecs.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/Resources.h"

namespace eng {

// A clip field names its sound by resource path ("SoundManager/Sounds/S10"); null for none.
template <>
struct Codec<std::shared_ptr<const AudioClip>> {
    static void read(const Json& j, std::shared_ptr<const AudioClip>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.error("expected a sound's resource path");
            return;
        }
        const auto p = j.get<std::string>();
        // The path comes from content, so it is checked before it reaches the loader.
        if (!ContentPaths::isSafeRelative(p)) {
            ctx.error("\"" + p + "\" is not a valid resource path");
            return;
        }
        auto clip = Resources::tryLoad<AudioClip>(p);
        if (!clip) {
            ctx.error("no sound \"" + p + "\" (or it could not be read)");
            return;
        }
        // Assigned last, once nothing can fail any more.
        v = std::move(clip);
    }
};

}  // namespace eng
