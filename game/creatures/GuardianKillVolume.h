#pragma once

#include "engine/core/Component.h"
#include "engine/time/Sequence.h"

namespace gh {

// A guardian's kill volume: a hero inside who is not protected the way the guardian demands
// is struck at once and again every repeat interval until they leave. Any collider entering
// starts the repeat over with an immediate strike if the hero is inside.
class GuardianKillVolume : public eng::Component {
  public:
    bool heroInKillTrigger = false;
    eng::SequenceHandle killHeroCoroutine;

    bool wantsFrameCalls() const override { return false; }
    void onDisable() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void tryStrike();

  protected:
    virtual bool heroProtected() const { return false; }
    virtual float repeatInterval() const = 0;
    virtual void strikeHero() = 0;

  private:
    eng::Sequence repeatStrike();
};

}  // namespace gh
