/*
 * Describes the menu components to the type registry, so that each can be found by its string
 * name, its references filled in and its handlers called by name. There is one chain for each
 * component: the class first, then its fields, then its ops. Both are given as member pointers, so
 * they are tied to a class and not to an instance, and no menu is created here.
 */
#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/menus/MenoConfig.h"
#include "game/menus/MenuInfoScript.h"
#include "game/menus/MenuMain.h"
#include "game/menus/PanelCongratulateScript.h"
#include "game/menus/PanelRateScript.h"
#include "game/menus/RenderScaleSetting.h"

namespace gh {

// Has to run before anything looks these menus up by name. A new reference or button handler in
// one of these classes stays unknown to the registry until it gets a line here, and the strings
// must match what the lookups use, odd spellings included.
void registerMenusTypes() {
    auto& r = eng::TypeRegistry::instance();
    // Each reference here may stay empty, since MenuMain checks it before use. The methods show
    // and onBackKey have no op, so they cannot be called by name; hide can.
    r.component<MenuMain>("MenuMain")
        .field("btnNewGameGO", &MenuMain::btnNewGameGO)
        .field("newGameContGo", &MenuMain::newGameContGo)
        .field("btnNewGameScene3GO", &MenuMain::btnNewGameScene3GO)
        .field("areYouSurePanelGO", &MenuMain::areYouSurePanelGO)
        .field("moreGamesAndroGO", &MenuMain::moreGamesAndroGO)
        .field("moregamesAndroidBTNGO", &MenuMain::moregamesAndroidBTNGO)
        .field("animator", &MenuMain::animator)
        .op("pressedPlayGame", &MenuMain::pressedPlayGame)
        .op("pressedNewGame", &MenuMain::pressedNewGame)
        .op("pressedPlayGameScene3", &MenuMain::pressedPlayGameScene3)
        .op("pressedNewGameScene3", &MenuMain::pressedNewGameScene3)
        .op("pressedAreYouSureYes", &MenuMain::pressedAreYouSureYes)
        .op("pressedAreYouSureNO", &MenuMain::pressedAreYouSureNO)
        .op("pressedBtnConfig", &MenuMain::pressedBtnConfig)
        .op("pressedMenuInfo", &MenuMain::pressedMenuInfo)
        .op("pressedBtnMoreGame", &MenuMain::pressedBtnMoreGame)
        .op("hide", &MenuMain::hide);
    // The op may be called more than once; the panel acts on the first call only.
    r.component<PanelCongratulateScript>("PanelCongratulateScript")
        .field("animator", &PanelCongratulateScript::animator)
        .op("pressedCloze", &PanelCongratulateScript::pressedCloze);
    // The saved scale does not depend on this component being in a scene: main applies it at
    // startup through a static call.
    r.component<RenderScaleSetting>("RenderScaleSetting")
        .field("percentTextGO", &RenderScaleSetting::percentTextGO)
        .field("autoTextGO", &RenderScaleSetting::autoTextGO)
        .op("pressed", &RenderScaleSetting::pressed);
    // langIndicators and langImgsGO are whole lists whose order matters: entry n stands for
    // language n, counted from 0. Three ops take an argument, an int for btnLangPressed and a
    // float for setSensitivityControl and setAlphaHud, so whatever calls them has to supply it.
    // changeMuted refreshes the mute icons and does not toggle anything itself.
    r.component<MenoConfig>("MenoConfig")
        .field("langPanelGo", &MenoConfig::langPanelGo)
        .field("soundPanelGo", &MenoConfig::soundPanelGo)
        .field("controlPanelGo", &MenoConfig::controlPanelGo)
        .field("backLangGO", &MenoConfig::backLangGO)
        .field("backSoundGO", &MenoConfig::backSoundGO)
        .field("backControlGO", &MenoConfig::backControlGO)
        .field("backLangActiveGO", &MenoConfig::backLangActiveGO)
        .field("backSoundActiveGO", &MenoConfig::backSoundActiveGO)
        .field("backControlActiveGO", &MenoConfig::backControlActiveGO)
        .field("langTextGO", &MenoConfig::langTextGO)
        .field("soundTextGO", &MenoConfig::soundTextGO)
        .field("controlTextGO", &MenoConfig::controlTextGO)
        .field("sOnGO", &MenoConfig::sOnGO)
        .field("sOffGO", &MenoConfig::sOffGO)
        .field("mOnGO", &MenoConfig::mOnGO)
        .field("mOffGO", &MenoConfig::mOffGO)
        .field("soundSliderGO", &MenoConfig::soundSliderGO)
        .field("musicSliderGO", &MenoConfig::musicSliderGO)
        .field("sensitivitySliderGO", &MenoConfig::sensitivitySliderGO)
        .field("transparenceSliderGO", &MenoConfig::transparenceSliderGO)
        .field("hintImageHudGO", &MenoConfig::hintImageHudGO)
        .field("inHandHudGO", &MenoConfig::inHandHudGO)
        .field("stickBackHugGo", &MenoConfig::stickBackHugGo)
        .field("stickHandleHugGo", &MenoConfig::stickHandleHugGo)
        .field("langIndicators", &MenoConfig::langIndicators)
        .field("langImgsGO", &MenoConfig::langImgsGO)
        .field("animator", &MenoConfig::animator)
        .op("show", &MenoConfig::show)
        .op("init", &MenoConfig::init)
        .op("hide", &MenoConfig::hide)
        .op("pressedLangPanel", &MenoConfig::pressedLangPanel)
        .op("pressedSoundPanel", &MenoConfig::pressedSoundPanel)
        .op("pressedConfigPanel", &MenoConfig::pressedConfigPanel)
        .op("btnLangPressed", &MenoConfig::btnLangPressed)
        .op("pressedCloze", &MenoConfig::pressedCloze)
        .op("setSensitivityControl", &MenoConfig::setSensitivityControl)
        .op("setAlphaHud", &MenoConfig::setAlphaHud)
        .op("changeMuted", &MenoConfig::changeMuted);
    // gdprContGO is the part that start hides when there is no ad service; the consent op still
    // checks for the service itself, so calling it then has no effect.
    r.component<MenuInfoScript>("MenuInfoScript")
        .field("gdprContGO", &MenuInfoScript::gdprContGO)
        .field("animator", &MenuInfoScript::animator)
        .op("hide", &MenuInfoScript::hide)
        .op("PessedOnPressedConsennt", &MenuInfoScript::PessedOnPressedConsennt);
    // The five stars have a field and an op each, numbered alike, so the pairs have to be kept in
    // step.
    r.component<PanelRateScript>("PanelRateScript")
        .field("animator", &PanelRateScript::animator)
        .field("star1GO", &PanelRateScript::star1GO)
        .field("star2GO", &PanelRateScript::star2GO)
        .field("star3GO", &PanelRateScript::star3GO)
        .field("star4GO", &PanelRateScript::star4GO)
        .field("star5GO", &PanelRateScript::star5GO)
        .field("btnsContGO", &PanelRateScript::btnsContGO)
        .op("pressedStar1", &PanelRateScript::pressedStar1)
        .op("pressedStar2", &PanelRateScript::pressedStar2)
        .op("pressedStar3", &PanelRateScript::pressedStar3)
        .op("pressedStar4", &PanelRateScript::pressedStar4)
        .op("pressedStar5", &PanelRateScript::pressedStar5)
        .op("pressedRateNow", &PanelRateScript::pressedRateNow)
        .op("pressedRemindLater", &PanelRateScript::pressedRemindLater)
        .op("pressedDontAskAgain", &PanelRateScript::pressedDontAskAgain)
        .op("pressedCloze", &PanelRateScript::pressedCloze);
}

}  // namespace gh
