#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"

namespace gh {

// A flamethrower's volume: the hero walking in sets the fire going; after the fire has
// killed them it goes out again, ready for the next attempt.
class OgnemetZoneBtnScrippt : public eng::Component {
  public:
    bool startState = false;
    bool isActiveByHero = true;
    eng::Ref<eng::GameObject> activeStateContainerGO;

    static constexpr float rearmSeconds = 2.0f;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
    void heroDeadInFire(const std::string& name, bool isHeroMadeEvent);

  private:
    void setFire(bool on);
    eng::Sequence rearm();
};

}  // namespace gh
