/*
 * Tells the engine's type registry about the in-game interface: the control HUD, the inventory
 * views, the manager above them and the run-time shapes. registerInGameUiTypes() fetches the
 * shared registry and passes it to three local functions, each adding one group, then installs the
 * function behind IOutline::addTo. The strings matter beyond this code: the console's press and
 * cell commands find a button by the name of the op bound to it, so those names must match the
 * ones written here.
 */
#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/IOutline.h"
#include "game/hero/FixedJoystick.h"
#include "game/interaction/GameControlScript.h"
#include "game/interaction/MyOutLine.h"
#include "game/interaction/TransparentButtonOnStart.h"
#include "game/interaction/playerHandsScript.h"
#include "game/interaction/transparentControlScript.h"
#include "game/inventory/InvInHandScript.h"
#include "game/inventory/ItenAnimOnTakeScript.h"
#include "game/inventory/cellPanelScript.h"
#include "game/inventory/cellScript.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/ItemPicture.h"
#include "game/ui/UiShape.h"
#include "game/ui/canvasPanelContainerMainScript.h"

namespace gh {

namespace {
void registerHud(eng::TypeRegistry& r) {
    // isActive is a plain field beside activate and deactivate, so it can also be set without
    // going through either op. The stick's position, inputVector, is not listed; the console's
    // joystick command reads it straight from the C++ object.
    r.component<FixedJoystick>("FixedJoystick")
        .field("handleLimit", &FixedJoystick::handleLimit)
        .field("background", &FixedJoystick::background)
        .field("background1", &FixedJoystick::background1)
        .field("handle", &FixedJoystick::handle)
        .field("isActive", &FixedJoystick::isActive)
        .op("activate", &FixedJoystick::activate)
        .op("deactivate", &FixedJoystick::deactivate)
        .op("reset", &FixedJoystick::reset);

    // The console's press command leans on this chain. It searches below handUIBtnGO, doorUIBtnGO,
    // healUIBtnGO or solveOrBreakUIBtnContGO for a button bound to a given op. Hand and door both
    // look for pressedHandUIBtnGO and differ only in where the search starts; break and solve
    // start at the same container and differ only in the op. Renaming one of these ops means
    // changing UiCommands.cpp too, or the command answers that the HUD has no such button.
    r.component<GameControlScript>("GameControlScript")
        .field("energyViewContAnimator", &GameControlScript::energyViewContAnimator)
        .field("magicContainer", &GameControlScript::magicContainer)
        .field("magicBtnsContainer", &GameControlScript::magicBtnsContainer)
        .field("magicReloadForEnergyPanelPrefab",
               &GameControlScript::magicReloadForEnergyPanelPrefab)
        .field("magicReloadForTimePanelPrefab", &GameControlScript::magicReloadForTimePanelPrefab)
        .field("useFireMagicBtnGO", &GameControlScript::useFireMagicBtnGO)
        .field("useFireMagicContGO", &GameControlScript::useFireMagicContGO)
        .field("handsScript", &GameControlScript::handsScript)
        .field("joystickGO", &GameControlScript::joystickGO)
        .field("handUIGO", &GameControlScript::handUIGO)
        .field("handUIBtnGO", &GameControlScript::handUIBtnGO)
        .field("doorUIGO", &GameControlScript::doorUIGO)
        .field("doorUIBtnGO", &GameControlScript::doorUIBtnGO)
        .field("healUIGO", &GameControlScript::healUIGO)
        .field("healUIBtnGO", &GameControlScript::healUIBtnGO)
        .field("solveOrBreakUIGO", &GameControlScript::solveOrBreakUIGO)
        .field("solveOrBreakUIBtnContGO", &GameControlScript::solveOrBreakUIBtnContGO)
        .field("healEnergyText", &GameControlScript::healEnergyText)
        .field("breakEnergyText", &GameControlScript::breakEnergyText)
        .field("ImagePricelContAnimator", &GameControlScript::ImagePricelContAnimator)
        .op("pressedHandUIBtnGO", &GameControlScript::pressedHandUIBtnGO)
        .op("pressedHealUIBtnGO", &GameControlScript::pressedHealUIBtnGO)
        .op("pressedBreakUIBtnGO", &GameControlScript::pressedBreakUIBtnGO)
        .op("pressedSolveUIBtnGO", &GameControlScript::pressedSolveUIBtnGO)
        .op("pressedHint", &GameControlScript::pressedHint)
        .op("pressedShowCellPanel", &GameControlScript::pressedShowCellPanel)
        .op("pressedGetEnergy", &GameControlScript::pressedGetEnergy)
        .op("pressedUseFireMagicBtn", &GameControlScript::pressedUseFireMagicBtn)
        .op("setActiveStateUseFroze", &GameControlScript::setActiveStateUseFroze)
        .op("resetCurrTouchListener", &GameControlScript::resetCurrTouchListener)
        .op("show", &GameControlScript::show)
        .op("hide", &GameControlScript::hide)
        .op("fastHide", &GameControlScript::fastHide)
        .op("showEnergyView", &GameControlScript::showEnergyView)
        .op("hideEnergyView", &GameControlScript::hideEnergyView)
        .op("resetJoystick", &GameControlScript::resetJoystick);

    // This component is also attached from code, by the function given to IOutline::addTo in
    // registerInGameUiTypes(). The key startOutlene follows the spelling of the method and has to
    // be used in exactly that form.
    r.component<MyOutLine>("MyOutLine")
        .op("startOutlene", &MyOutLine::startOutlene)
        .op("endOutLine", &MyOutLine::endOutLine);
    // hideHands and endhideHands are two separate ops whose keys differ only by a prefix. The
    // small h in the second is part of the key.
    r.component<playerHandsScript>("playerHandsScript")
        .field("handsAnimator", &playerHandsScript::handsAnimator)
        .field("handsCameraGO", &playerHandsScript::handsCameraGO)
        .op("showHands", &playerHandsScript::showHands)
        .op("endMoroz1Animation", &playerHandsScript::endMoroz1Animation)
        .op("showFrozeAttack", &playerHandsScript::showFrozeAttack)
        .op("endAttackAnimation", &playerHandsScript::endAttackAnimation)
        .op("hideHands", &playerHandsScript::hideHands)
        .op("endhideHands", &playerHandsScript::endhideHands);
    r.component<TransparentButtonOnStart>("TransparentButtonOnStart");
    // This chain has fields and no ops, so the component can be given its objects by name but not
    // called by name. The keys stickBackHugGo and stickHandleHugGo are spelled unlike their
    // neighbours; altering only the string would cut off content that uses it.
    r.component<transparentControlScript>("transparentControlScript")
        .field("sitHudGo", &transparentControlScript::sitHudGo)
        .field("upHudGo", &transparentControlScript::upHudGo)
        .field("hintImageHudGo", &transparentControlScript::hintImageHudGo)
        .field("inHandHudGo", &transparentControlScript::inHandHudGo)
        .field("stickBackHugGo", &transparentControlScript::stickBackHugGo)
        .field("stickHandleHugGo", &transparentControlScript::stickHandleHugGo)
        .field("haveMaskaHudGo", &transparentControlScript::haveMaskaHudGo)
        .field("activeMaskaHudGo", &transparentControlScript::activeMaskaHudGo)
        .field("haveMantiyaHudGo", &transparentControlScript::haveMantiyaHudGo)
        .field("activeMantiyaHudGo", &transparentControlScript::activeMantiyaHudGo)
        .field("TextHintText", &transparentControlScript::TextHintText)
        .field("moreHudGos", &transparentControlScript::moreHudGos);
}

void registerInventoryViews(eng::TypeRegistry& r) {
    // The console finds this panel's close button by the op name pressedCloze. showHintPanelScript
    // registers an op with the same name, so it is the search root, this panel's own object, that
    // picks the right button.
    r.component<cellPanelScript>("cellPanelScript")
        .field("animator", &cellPanelScript::animator)
        .field("cellGO", &cellPanelScript::cellGO)
        .field("targetForTakeItenAnimGO", &cellPanelScript::targetForTakeItenAnimGO)
        .op("show", &cellPanelScript::show)
        .op("hide", &cellPanelScript::hide)
        .op("fastHide", &cellPanelScript::fastHide)
        .op("pressedCloze", &cellPanelScript::pressedCloze)
        .op("pressedConfig", &cellPanelScript::pressedConfig)
        .op("pressedToMenu", &cellPanelScript::pressedToMenu);
    // ind is the number the console prints when a cell takes no presses. The key amountTextGO is
    // also used by InvInHandScript, for a different member of a different class.
    r.component<cellScript>("cellScript")
        .field("ind", &cellScript::ind)
        .field("activeState", &cellScript::activeState)
        .field("notActiveState", &cellScript::notActiveState)
        .field("emptyActiveState", &cellScript::emptyActiveState)
        .field("handIndicatorGo", &cellScript::handIndicatorGo)
        .field("itemContGo", &cellScript::itemContGo)
        .field("amountTextGO", &cellScript::amountTextGO);
    // The ops here only set what is shown. The matching readers, shownItem() and shownAmount(),
    // remain plain C++ calls, which is how the console's hand command gets its numbers.
    r.component<InvInHandScript>("InvInHandScript")
        .field("inHandContainer", &InvInHandScript::inHandContainer)
        .field("amountTextGO", &InvInHandScript::amountTextGO)
        .op("setItemImage", &InvInHandScript::setItemImage)
        .op("setAmount", &InvInHandScript::setAmount);
    r.component<ItenAnimOnTakeScript>("ItenAnimOnTakeScript");
    r.component<ItemPicture>("ItemPicture").field("picture", &ItemPicture::picture);
}

// Covers more than the manager: canvasPanelContainerMainScript and UiShape with its enumeration
// are registered at the end as well.
void registerManager(eng::TypeRegistry& r) {
    // Some ops are near twins. showCellPanelPressed and showCellPanel are separate methods with
    // separate keys, as are the two for hiding; the console's cell command calls
    // showCellPanelPressed() when it cannot use the HUD's button. resetJoystick is an op here and
    // on GameControlScript, so which one runs depends on the component it is called on. hud(),
    // cellPanel() and hudHandSlot() are not listed and are reached in C++ through
    // InGameUiManager::Instance.
    r.component<InGameUiManager>("InGameUiManager")
        .field("itemAnimContainerGO", &InGameUiManager::itemAnimContainerGO)
        .field("inGameAskPanelsContainerGO", &InGameUiManager::inGameAskPanelsContainerGO)
        .field("ContainerForWakaUpPanelsGO", &InGameUiManager::ContainerForWakaUpPanelsGO)
        .field("canvasPanelContainerGO", &InGameUiManager::canvasPanelContainerGO)
        .field("canvasPanelContainerMainGO", &InGameUiManager::canvasPanelContainerMainGO)
        .field("gameControlGO", &InGameUiManager::gameControlGO)
        .field("cellPanelGO", &InGameUiManager::cellPanelGO)
        .field("MenuGetEnergyGO", &InGameUiManager::MenuGetEnergyGO)
        .field("PanelDamageGO", &InGameUiManager::PanelDamageGO)
        .field("backPanelForShowHint", &InGameUiManager::backPanelForShowHint)
        .field("showHintPanelGO", &InGameUiManager::showHintPanelGO)
        .field("monologPanelGO", &InGameUiManager::monologPanelGO)
        .field("spiritDialogPanelGO", &InGameUiManager::spiritDialogPanelGO)
        .field("maskaPanelGO", &InGameUiManager::maskaPanelGO)
        .field("mantiyaPanelGO", &InGameUiManager::mantiyaPanelGO)
        .field("startGameGuideComponent", &InGameUiManager::startGameGuideComponent)
        .field("PanelHeroWakeUpOnStartPrefab", &InGameUiManager::PanelHeroWakeUpOnStartPrefab)
        .field("PanelHeroWakeUpOnKillDementorPrefab",
               &InGameUiManager::PanelHeroWakeUpOnKillDementorPrefab)
        .field("areYouSureGoToMenuPrefab", &InGameUiManager::areYouSureGoToMenuPrefab)
        .field("fadeCameraPanelAnimator", &InGameUiManager::fadeCameraPanelAnimator)
        .field("damageEffectPanelAnimator", &InGameUiManager::damageEffectPanelAnimator)
        .field("fewHealDamagePanelAnimator", &InGameUiManager::fewHealDamagePanelAnimator)
        .field("delayOnShowHintPanel", &InGameUiManager::delayOnShowHintPanel)
        .field("delayOnHideHintPanel", &InGameUiManager::delayOnHideHintPanel)
        .op("showGameControl", &InGameUiManager::showGameControl)
        .op("hideGameControl", &InGameUiManager::hideGameControl)
        .op("fastHideGameControl", &InGameUiManager::fastHideGameControl)
        .op("showEnergyViewGameControl", &InGameUiManager::showEnergyViewGameControl)
        .op("hideEnergyViewGameControl", &InGameUiManager::hideEnergyViewGameControl)
        .op("resetJoystick", &InGameUiManager::resetJoystick)
        .op("onKillHero", &InGameUiManager::onKillHero)
        .op("showPanelHeroWakeUpOnStart", &InGameUiManager::showPanelHeroWakeUpOnStart)
        .op("showPanelHeroWakeUpOnKillDementor",
            &InGameUiManager::showPanelHeroWakeUpOnKillDementor)
        .op("showFadeCamearEffect", &InGameUiManager::showFadeCamearEffect)
        .op("showDamageEffect", &InGameUiManager::showDamageEffect)
        .op("setFewHealDamagePanelState", &InGameUiManager::setFewHealDamagePanelState)
        .op("addMantiyaToInventory", &InGameUiManager::addMantiyaToInventory)
        .op("addMaskaToInventory", &InGameUiManager::addMaskaToInventory)
        .op("addFireMagicInventory", &InGameUiManager::addFireMagicInventory)
        .op("addMouseMagicInventory", &InGameUiManager::addMouseMagicInventory)
        .op("showMaskaPanel", &InGameUiManager::showMaskaPanel)
        .op("hideMaskaPanel", &InGameUiManager::hideMaskaPanel)
        .op("showMantiyaPanel", &InGameUiManager::showMantiyaPanel)
        .op("hideMantiyaPanel", &InGameUiManager::hideMantiyaPanel)
        .op("onPressedHintBtn", &InGameUiManager::onPressedHintBtn)
        .op("showMonologMsg", &InGameUiManager::showMonologMsg)
        .op("showGetEnergyMenu", &InGameUiManager::showGetEnergyMenu)
        .op("hideGetEnergyMenu", &InGameUiManager::hideGetEnergyMenu)
        .op("showCellPanelPressed", &InGameUiManager::showCellPanelPressed)
        .op("hideCellPanelPressed", &InGameUiManager::hideCellPanelPressed)
        .op("showCellPanel", &InGameUiManager::showCellPanel)
        .op("hideCellPanel", &InGameUiManager::hideCellPanel)
        .op("fastHideCellPanel", &InGameUiManager::fastHideCellPanel)
        .op("showConfigFromCellPanel", &InGameUiManager::showConfigFromCellPanel)
        .op("showAreYouSureGoToMenu", &InGameUiManager::showAreYouSureGoToMenu)
        .op("backToMenuOnInventory", &InGameUiManager::backToMenuOnInventory)
        .op("onHideCanvasPanel", &InGameUiManager::onHideCanvasPanel);
    // pressedShowCellPanel is an op of GameControlScript too. The console compares only op names,
    // so a button bound to this one but placed under the HUD's object could be taken for the HUD's
    // inventory button.
    r.component<canvasPanelContainerMainScript>("canvasPanelContainerMainScript")
        .field("animator", &canvasPanelContainerMainScript::animator)
        .field("inHandGO", &canvasPanelContainerMainScript::inHandGO)
        .op("show", &canvasPanelContainerMainScript::show)
        .op("hide", &canvasPanelContainerMainScript::hide)
        .op("pressedShowCellPanel", &canvasPanelContainerMainScript::pressedShowCellPanel);
    // The numbers are written by hand and must equal the enumerators' values, which follow their
    // order in UiShape::Shape. A shape inserted before roundedRect would move it to 3 while the
    // name here still gave 2, so add new shapes at the end of both lists.
    r.enumeration<UiShape::Shape>("UiShape.Shape",
                                  {{"circle", 0}, {"ring", 1}, {"roundedRect", 2}});
    // Values must be in place before awake(), which draws the picture from them once. A field left
    // alone keeps the class default: a circle, thickness 0.12, corner radius 12. A circle looks
    // the same whatever the last two hold.
    r.component<UiShape>("UiShape")
        .field("shape", &UiShape::shape)
        .field("thickness", &UiShape::thickness)
        .field("cornerRadius", &UiShape::cornerRadius);
}
}  // namespace

// Has to run before these types are looked up by name and before a touch target asks for an
// outline. The three calls do not use each other's results, so their order carries no meaning in
// this code.
void registerInGameUiTypes() {
    auto& r = eng::TypeRegistry::instance();
    registerHud(r);
    registerInventoryViews(r);
    registerManager(r);
    // Touch targets light up their outline objects with this.
    IOutline::addTo = [](eng::GameObject& go) -> IOutline* {
        // An object that already has the component gets that one back, so asking twice does not
        // stack two outlines on it.
        if (auto* o = go.getComponent<MyOutLine>()) return o;
        // Callers receive an IOutline* and need not know MyOutLine. The lambda's written return
        // type is what converts the pointer; without it the lambda would return MyOutLine*.
        return go.addComponent<MyOutLine>();
    };
}

}  // namespace gh
