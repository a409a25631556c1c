#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class World;

// Plays a clip (and one-shots on top of it) at its object's position. Its clocks are kept
// here, on the game's real-time clock, so that isPlaying() and time() read the same with
// or without a sound device: a 2 s clip plays for 2 s and then stops. The audio system
// mirrors what the sources sound onto the device.
class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    float volume = 1, pitch = 1, spatialBlend = 0, minDistance = 1, maxDistance = 30;
    bool loop = false, mute = false, playOnAwake = false, ignoreListenerPause = false;
    // 0 is the most important; when the device runs out of voices the highest numbers yield.
    int priority = 128;

    // Starts the clip from the beginning (again, if it was playing).
    void play();
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // Plays a clip once over whatever the source plays, without changing `clip`.
    void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);

    // False while paused, by pause() or by the listener pause this source obeys.
    bool isPlaying() const;
    // Position in `clip`, in seconds.
    float time() const;
    void setTime(float seconds);
    bool isPaused() const { return paused_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // --- for the audio system
    struct Sound {
        std::uint64_t id;  // new for every play, so the device restarts the voice
        std::shared_ptr<const AudioClip> clip;
        double position;
        float volumeScale;
        bool loop;
    };
    // Appends the sounds that are running now (not paused).
    void runningSounds(std::vector<Sound>& out) const;
    // Brings the clocks up to the present; done before anything changes how they run.
    void catchUp() const;
    World* world() const { return world_; }
    static const std::vector<AudioSource*>& all();

  private:
    struct Playback {
        std::uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        double position;
        float volumeScale;
    };
    bool clocksRun() const;
    double now() const;

    mutable std::optional<Playback> main_;
    mutable std::vector<Playback> oneShots_;
    mutable double last_ = 0;
    bool paused_ = false;
    World* world_ = nullptr;
};

}  // namespace eng
