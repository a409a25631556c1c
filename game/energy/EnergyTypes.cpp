/*
 * Describes the energy enumerations and components to the engine's type registry under text names.
 * Fields are registered with member pointers and callable methods as ops. State that the
 * components work out while running is left out.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/energy/EdgeVignette.h"
#include "game/energy/EnergyManager.h"
#include "game/energy/EnergyViewScript.h"
#include "game/energy/FewHealthDamageScript.h"
#include "game/energy/PanelDamageScript.h"
#include "game/energy/PanelHeroWakeUpScript.h"

namespace gh {

void registerEnergyTypes() {
    auto& r = eng::TypeRegistry::instance();
    // The numbers repeat those of the C++ enumeration and must change together with it.
    r.enumeration<EnergyManager::EnergyLevel>("EnergyManager.EnergyLevel", {{"full", 0},
                                                                            {"damageLevel1", 1},
                                                                            {"damageLevel2", 2},
                                                                            {"damageLevel3", 3},
                                                                            {"damageLevel4", 4}});
    // The gap at 2 is the one isRefillType refuses.
    r.enumeration<EnergyManager::addEnergyType>("EnergyManager.addEnergyType",
                                                {{"miniGame", 0}, {"rewardAd", 1}, {"simple", 3}});
    // No fields: the prices and refills come from the constructor.
    r.component<EnergyManager>("EnergyManager");
    r.component<EdgeVignette>("EdgeVignette")
        .field("inner", &EdgeVignette::inner)
        .field("outer", &EdgeVignette::outer);
    // sliderWidth is left out because start measures it from the slider's own rectangle.
    r.component<EnergyViewScript>("EnergyViewScript")
        .field("energyText", &EnergyViewScript::energyText)
        .field("sliderInGO", &EnergyViewScript::sliderInGO)
        .field("sliderAnimSpeed", &EnergyViewScript::sliderAnimSpeed);
    // The three flags are left out because start works them out from the sound and location
    // managers.
    r.component<FewHealthDamageScript>("FewHealthDamageScript")
        .field("audioSource", &FewHealthDamageScript::audioSource)
        .field("audioSource1", &FewHealthDamageScript::audioSource1)
        .field("dih1", &FewHealthDamageScript::dih1)
        .field("dih2", &FewHealthDamageScript::dih2)
        .field("dih3", &FewHealthDamageScript::dih3)
        .field("dihMouse", &FewHealthDamageScript::dihMouse);
    // The continue console command finds this panel's buttons by three of these op names:
    // PressedContinueGame, pressedOnMiniGame and pressedOnRewaedAd. Renaming one here without
    // changing the command would make it report a missing button.
    r.component<PanelDamageScript>("PanelDamageScript")
        .field("animator", &PanelDamageScript::animator)
        .field("TextEnergyCountMiniGame", &PanelDamageScript::TextEnergyCountMiniGame)
        .field("TextEnergyCountRewardAd", &PanelDamageScript::TextEnergyCountRewardAd)
        .field("miniGameBtn", &PanelDamageScript::miniGameBtn)
        .field("rewardAdBtn", &PanelDamageScript::rewardAdBtn)
        .op("PressedContinueGame", &PanelDamageScript::PressedContinueGame)
        .op("pressedOnMiniGame", &PanelDamageScript::pressedOnMiniGame)
        .op("pressedOnRewaedAd", &PanelDamageScript::pressedOnRewaedAd)
        .op("playDamageSound", &PanelDamageScript::playDamageSound);
    r.component<PanelHeroWakeUpScript>("PanelHeroWakeUpScript")
        .op("endAnimation", &PanelHeroWakeUpScript::endAnimation);
}

}  // namespace gh
