/*
 * Declares a magic panel that leaves gauges and states to one object per magic and keeps just the
 * references, the shared timer step and a flag that holds the timer back until setup is done.
 */
#pragma once

#include "game/magic/MagicReloadBasic.h"

namespace gh {

class MagicReloadForTimeBtns;
class MagicReloadForTimeMagic;

// The timed magic panel: a magic is used only with a full gauge, which then refills over time.
class MagicReloadForTime : public MagicReloadBasic {
  public:
    // Seconds between ticks, and also the numerator of the rates given to each magic, so gauge
    // speed does not depend on its value.
    static constexpr float reloadTimerStep = 0.1f;

    eng::Ref<MagicReloadForTimeMagic> frozeMagic, mouseMagic, maskaMagic, mantiyaMagic;
    eng::Ref<MagicReloadForTimeBtns> btnsComponent;
    // False until initOnInstantiate has finished; the timer may already be running by then.
    bool loaded = false;

    void onEnable() override;
    bool wantsFrameCalls() const override { return false; }

    void initOnInstantiate(GameControlScript* hud, eng::GameObject* btnsContainer) override;
    void onFastHide() override;
    void addMantiyaToInventory(eng::GameObject* animContainer) override;
    void addMaskaToInventory(eng::GameObject* animContainer) override;
    void addFireMagicToInventory(eng::GameObject* animContainer) override;
    void addMouseMagicToInventory(eng::GameObject* animContainer) override;
    void pressedUseFireMagicBtn() override;
    void showMouseMagicCantUp() override;
    void hideMouseMagicCantUp() override;
    std::vector<MagicInfo> describe() const override;
    void pressMagic(Magic m) override;

  private:
    MagicReloadForTimeMagic* of(Magic m) const;
    eng::Sequence reloadTimer();
};

}  // namespace gh
