#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/creatures/MouseZone1Script.h"

namespace eng {
class AudioSource;
}

namespace gh {

// The rat's body collider: the freezing ball freezes it. It also keeps the
// rat's own loop in step with the sound setting.
class MouseZone1HitMagicColliderScript : public eng::Component {
  public:
    eng::Ref<MouseZone1Script> generalScript;
    eng::Ref<eng::AudioSource> audioSorse;
    bool isSoundMuted = false;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void onDisable() override;
    void onCollisionEnter(const eng::Collision& c) override;
    void onTriggerEnter(eng::Collider& other) override;
    void soundMuteChanged(const std::string& name, bool isHeroMadeEvent);
    void soundVolumeChanged(const std::string& name, bool isHeroMadeEvent);

  private:
    void hit(const eng::GameObject& other);
};

}  // namespace gh
