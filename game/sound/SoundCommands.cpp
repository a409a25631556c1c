/*
 * Adds the "sound" and "music" console commands, which simulate an ad's mute, set the sound volume
 * and list what the manager holds. Changes go through SoundManager's static methods, and the
 * listings read its live state.
 */
#include "engine/app/Console.h"
#include "engine/audio/AudioSource.h"
#include "game/GameCommands.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
using eng::Console;

// The %g format drops trailing zeros, so half volume prints as 0.5 and full volume as 1.
std::string volumeText(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

bool sound(const Console::Args& a, Console::Io& io) {
    if (a.size() == 2 && a[0] == "ad" && (a[1] == "on" || a[1] == "off")) {
        if (a[1] == "on")
            SoundManager::muteOnAd();
        else
            SoundManager::unmuteOnAd();
        io.print("sound ad " + a[1] + " volume " + volumeText(SoundManager::GetSoundVolume()) +
                 " music " + volumeText(SoundManager::GetMusicVolume()));
        return true;
    }
    if (a.size() == 2 && a[0] == "volume") {
        float v;
        if (!Console::parseFloat(a[1], v) || v < 0 || v > 1)
            return io.error("a volume is a number from 0 to 1");
        SoundManager::SetSoundVolume(v);
        // During an ad mute the new value is only stored: after "sound ad on", "sound volume 0.5"
        // prints 0, and 0.5 takes effect with "sound ad off".
        io.print("sound volume " + volumeText(SoundManager::GetSoundVolume()));
        return true;
    }
    if (!a.empty()) return false;
    SoundManager* m = SoundManager::Instance();
    if (!m) return io.error("the sound manager is gone");
    io.print("sounds " + std::to_string(m->liveSounds().size()));
    for (const auto& s : m->liveSounds()) {
        const eng::AudioSource* src = s->Source.get();
        // Loading is tested first because a loading sound has a source that is not playing yet.
        // "stopped" entries are waiting for the manager's clean-up.
        const char* st = s->IsLoading ? "loading" : src && src->isPlaying() ? "playing" : "stopped";
        io.print("sound " + s->Name + " " + st);
    }
    return true;
}

bool music(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    SoundManager* m = SoundManager::Instance();
    if (!m) return io.error("the sound manager is gone");
    const std::string& n = m->currentMusicName();
    io.print("music " + (n.empty() ? std::string("none") : n));
    return true;
}
}  // namespace

void registerSoundCommands() {
    Console& c = Console::instance();
    c.add("sound", "sound [ad on|off | volume V]", sound);
    c.add("music", "music", music);
}

}  // namespace gh
