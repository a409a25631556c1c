#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/System.h"

namespace eng {

class AudioSource;

// Each frame, after the components' late updates, hands the device the sounds of the
// running sources (most important first, as many as it has voices), at their objects'
// positions, heard from the active listener's pose.
class AudioSystem : public System {
  public:
    // Without a backend, silent.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;
    // The default sound device, or silence when headless or when no device opens (one
    // warning then).
    static std::unique_ptr<AudioSystem> create(bool headless);

    int order() const override { return 600; }
    void lateUpdate() override;

    const AudioBackend& backend() const { return *backend_; }
    // Whether the source had a device voice in the last frame.
    bool hasVoice(const AudioSource& source) const { return voiced_.count(&source) > 0; }
    std::size_t voicesInUse() const { return voices_.size(); }

  private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioVoice> voices_;
    std::unordered_set<const AudioSource*> voiced_;
};

}  // namespace eng
