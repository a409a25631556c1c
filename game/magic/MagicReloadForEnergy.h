/*
 * Declares a magic panel that keeps possession in the shared game states and holds only what it
 * shows: labels, objects to switch, and the seconds left of the worn magics. The public press
 * methods are bound to the button set, the overrides serve the HUD, and both end in the private
 * helpers that change the look and run the countdowns.
 */
#pragma once

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Math.h"
#include "game/magic/MagicReloadBasic.h"

namespace eng {
class Text;
}

namespace gh {

class MagicReloadForEnergyBtns;

// The energy-paid magic panel: every use costs energy when it is made; the mask and the mantle
// last a fixed number of seconds, counted only while the player controls the hero.
class MagicReloadForEnergy : public MagicReloadBasic {
  public:
    // Filled by initOnInstantiate from btnsPrefab; it can stay empty, so each use checks it.
    eng::Ref<MagicReloadForEnergyBtns> btnsComponent;
    // Price label colours, chosen anew at each energy change.
    eng::Color magicPriceCanUse{0.85f, 0.9f, 1, 1}, magicPriceCanNotUse{0.75f, 0.2f, 0.2f, 1};
    eng::Ref<eng::GameObject> haveMantiyaGO, activeMantiyaGO;
    eng::Ref<eng::Text> timeLeftMantiyaT, mantiyaPriceText;
    eng::TemplateRef mantiyaObtainedPrefab;
    // Whole seconds, meaningful only while the mantle is worn; the running countdown changes it in
    // place.
    int timeLeftMantiya = 0;
    eng::Ref<eng::GameObject> haveMaskaGo, activeMaskaGO;
    eng::Ref<eng::Text> timeLeftMaskaT, maskaPriceText;
    eng::TemplateRef maskaObtainedPrefab;
    int timeLeftMaska = 0;
    eng::Ref<eng::GameObject> fireMagicNotActivatedGO, fireMagicActivatedGO;
    eng::Ref<eng::Text> fireMagicPriceText;
    eng::TemplateRef fireObtainedPrefab;
    eng::Ref<eng::GameObject> mouseMagicNotActivatedGO, mouseMagicActivatedGO, mouseMagicCantUpGO;
    eng::Ref<eng::Text> mouseMagicPriceText;
    eng::TemplateRef mouseObtainedPrefab;

    void start() override;
    void onEnable() override;
    void onDisable() override;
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

    // Each of these is a toggle: it starts an owned magic and ends one in use.
    void pressedFrozeMagic();
    void pressedMouseMagic();
    void pressedMaskaMagic();
    void pressedMantiyaMagic();
    void onEnergyCountChange(const std::string&, bool);

  private:
    // What the panel shows for a magic, in step with the possession states: not owned, owned and
    // in use.
    enum class Look { absent, idle, inUse };
    void setLook(Magic m, Look l);
    void startOne(Magic m);
    void disarmFroze(bool withSound);
    void takeOff(Magic m, bool withSound);
    bool canPay(Magic m);
    eng::Sequence countdown(Magic m);
    eng::Sequence idleAfterObtained(Magic m);
    void obtained(Magic m, const eng::TemplateRef& anim, eng::GameObject* container);
    void writeTimeLeft(Magic m);
    // One handle per worn magic, so that stopping one leaves the other running. A countdown clears
    // its own handle before it ends the magic.
    eng::SequenceHandle maskaCountdown_, mantiyaCountdown_;
};

}  // namespace gh
