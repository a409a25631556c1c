#pragma once

#include "engine/core/Component.h"

namespace eng {

class World;

// The ears of the scene, usually on the main camera: the device hears from its object's
// position and facing. The pause and volume are global, as every source shares one device.
class AudioListener : public Component {
  public:
    AudioListener();
    ~AudioListener() override;
    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;

    // Pauses every source that does not ignore the listener pause; their clocks stand still.
    static void setPause(bool paused);
    static bool pause();
    static void setVolume(float volume);  // 0..1
    static float volume();

    // The listener the current world hears through (the first enabled one), or null.
    static AudioListener* active();

  private:
    World* world_ = nullptr;
};

}  // namespace eng
