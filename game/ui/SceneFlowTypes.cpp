/*
 * Enters the interface components in the engine's type registry, so that they, their fields and
 * their operations can be found by name. registerSceneFlowTypes passes the one shared registry to
 * two helpers, and each helper builds a chain per component. A field pairs a string with a data
 * member, an op pairs a string with a method. The compiler checks the member pointers but not the
 * strings, so renaming a C++ member does not rename its registered name. Some component headers
 * only forward-declare Text and Animator; the engine headers included here supply the full types.
 */
#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/MySceneManager.h"
#include "game/ui/ChangeImageByTimer.h"
#include "game/ui/DestroyGoOnEndAnim.h"
#include "game/ui/GeneralUIManager.h"
#include "game/ui/IndexScript.h"
#include "game/ui/LanguageListenerBasic.h"
#include "game/ui/LoadingAnimScript.h"
#include "game/ui/MsgMenu.h"
#include "game/ui/ProgressIndicatorScript.h"
#include "game/ui/StartGameGuide.h"
#include "game/ui/TextChangeLanguageListener.h"
#include "game/ui/areYouSureGoToMenuScript.h"
#include "game/ui/fpsScript.h"
#include "game/ui/panelLoadingScript.h"

namespace gh {

namespace {
// Each chain belongs to the component at its head. A member that is left out still works from C++,
// but it cannot be reached by name through this registration.
void registerGeneralUi(eng::TypeRegistry& r) {
    // Only operations are registered for this component, so nothing on it can be set by name
    // through this chain.
    r.component<MySceneManager>("MySceneManager")
        .op("loadMenuMain", &MySceneManager::loadMenuMain)
        .op("backFromGetEnergyScene", &MySceneManager::backFromGetEnergyScene);
    // The string and the member must be changed together by hand; the mixed capitals, as in
    // menuConFigContainerGO, are part of the registered names.
    r.component<GeneralUIManager>("GeneralUIManager")
        .field("textDataUI", &GeneralUIManager::textDataUI)
        .field("loadingSceneMenu", &GeneralUIManager::loadingSceneMenu)
        .field("loadingSceneMenuText", &GeneralUIManager::loadingSceneMenuText)
        .field("loadingBarFill", &GeneralUIManager::loadingBarFill)
        .field("PanelLoadAdGO", &GeneralUIManager::PanelLoadAdGO)
        .field("PanelLoadAdLoaderAnimGO", &GeneralUIManager::PanelLoadAdLoaderAnimGO)
        .field("menuMsgPrefab", &GeneralUIManager::menuMsgPrefab)
        .field("menuMsgCont", &GeneralUIManager::menuMsgCont)
        .field("menuConfigPrefab", &GeneralUIManager::menuConfigPrefab)
        .field("menuConFigContainerGO", &GeneralUIManager::menuConFigContainerGO)
        .field("infoPanelPrefab", &GeneralUIManager::infoPanelPrefab)
        .field("infoPanelContainerGO", &GeneralUIManager::infoPanelContainerGO)
        .field("ratePanelPrefab", &GeneralUIManager::ratePanelPrefab)
        .field("rateGameContainerGO", &GeneralUIManager::rateGameContainerGO)
        .field("PanelCongratulatePrefab", &GeneralUIManager::PanelCongratulatePrefab)
        .field("PanelCongContainerGO", &GeneralUIManager::PanelCongContainerGO)
        .op("showLoadScene", &GeneralUIManager::showLoadScene)
        .op("setLoadingPercent", &GeneralUIManager::setLoadingPercent)
        .op("loadSceneLevelComplete", &GeneralUIManager::loadSceneLevelComplete)
        .op("loadSceneMainMenuComplete", &GeneralUIManager::loadSceneMainMenuComplete)
        .op("fromGameToMainMenu", &GeneralUIManager::fromGameToMainMenu)
        .op("showCongratulationsPanel", &GeneralUIManager::showCongratulationsPanel)
        .op("showPanelLoadAd", &GeneralUIManager::showPanelLoadAd)
        .op("hidePanelLoadAd", &GeneralUIManager::hidePanelLoadAd)
        .op("showConfigMenu", &GeneralUIManager::showConfigMenu)
        .op("hideConfigMenu", &GeneralUIManager::hideConfigMenu)
        .op("showMenuInfo", &GeneralUIManager::showMenuInfo);
    // timeToWait is registered, so data can replace the header's default of 10. currTimeToWait is
    // left out because showMsg overwrites it before each countdown. With an animator present,
    // pressedClozeBtn only sets an integer, so the box is destroyed only when endHideAnim is
    // called from elsewhere; the op gives that call a name. pressedClozeBtn checks canClose
    // itself, so calling it by name during the countdown has no effect.
    r.component<MsgMenu>("MsgMenu")
        .field("textMsg", &MsgMenu::textMsg)
        .field("textMsg2", &MsgMenu::textMsg2)
        .field("keyImageGO", &MsgMenu::keyImageGO)
        .field("btnClozeGO", &MsgMenu::btnClozeGO)
        .field("clozeImageFonGO", &MsgMenu::clozeImageFonGO)
        .field("textDecTimeGO", &MsgMenu::textDecTimeGO)
        .field("animator", &MsgMenu::animator)
        .field("timeToWait", &MsgMenu::timeToWait)
        .op("pressedClozeBtn", &MsgMenu::pressedClozeBtn)
        .op("endHideAnim", &MsgMenu::endHideAnim);
    // The objects and speeds are separate numbered members, not arrays, so a fourth would need its
    // own member and its own line here.
    r.component<LoadingAnimScript>("LoadingAnimScript")
        .field("rObjGO1", &LoadingAnimScript::rObjGO1)
        .field("rObjGO2", &LoadingAnimScript::rObjGO2)
        .field("rObjGO3", &LoadingAnimScript::rObjGO3)
        .field("speed1", &LoadingAnimScript::speed1)
        .field("speed2", &LoadingAnimScript::speed2)
        .field("speed3", &LoadingAnimScript::speed3)
        .field("isRotate", &LoadingAnimScript::isRotate)
        .op("startRotate", &LoadingAnimScript::startRotate)
        .op("stopRotate", &LoadingAnimScript::stopRotate);
    // show and hide are registered beside the one field, so the panel can be driven by name
    // without further C++ code.
    r.component<panelLoadingScript>("panelLoadingScript")
        .field("loadAnimGO", &panelLoadingScript::loadAnimGO)
        .op("show", &panelLoadingScript::show)
        .op("hide", &panelLoadingScript::hide);
}

// Covers the text listeners, the smaller helpers and the start guide. The split from
// registerGeneralUi is only a grouping, as both write to the same registry.
void registerTextsAndSmallParts(eng::TypeRegistry& r) {
    r.component<TextChangeLanguageListener>("TextChangeLanguageListener")
        .field("targetGO", &TextChangeLanguageListener::targetGO)
        .field("textInd", &TextChangeLanguageListener::textInd);
    r.component<LanguageListenerBasic>("LanguageListenerBasic")
        .field("resourcesPath", &LanguageListenerBasic::resourcesPath)
        .field("parentGO", &LanguageListenerBasic::parentGO);
    r.component<ChangeImageByTimer>("ChangeImageByTimer")
        .field("imageAr", &ChangeImageByTimer::imageAr)
        .field("timeToChangeImage", &ChangeImageByTimer::timeToChangeImage);
    r.component<DestroyGoOnEndAnim>("DestroyGoOnEndAnim")
        .op("destroyGo", &DestroyGoOnEndAnim::destroyGo);
    // Registered without fields or ops: the name alone is enough for the type to be found.
    r.component<fpsScript>("fpsScript");
    r.component<IndexScript>("IndexScript").field("index", &IndexScript::index);
    // percentText may stay unset, as refresh then looks for a Text on the component's own object.
    // The label's row, 135, is a static constant and not a field, so it is changed in the header.
    r.component<ProgressIndicatorScript>("ProgressIndicatorScript")
        .field("percentText", &ProgressIndicatorScript::percentText);
    r.component<areYouSureGoToMenuScript>("areYouSureGoToMenuScript")
        .field("animator", &areYouSureGoToMenuScript::animator)
        .op("pressedYes", &areYouSureGoToMenuScript::pressedYes)
        .op("pressedNo", &areYouSureGoToMenuScript::pressedNo);
    // Each of the six guides has a container field, a template field and a pair of ops. An unset
    // container makes show use the component's own transform, while an unset template only logs a
    // warning. The refs to the copies, such as rotateGuide, are not registered because show fills
    // them at run time. The hide ops may be called with nothing shown, since hide then finds an
    // empty ref. heroAliveChanged is not registered either; it is bound as an event listener in
    // onEnable.
    r.component<StartGameGuide>("StartGameGuide")
        .field("panelContRotateGO", &StartGameGuide::panelContRotateGO)
        .field("panelContMoveGO", &StartGameGuide::panelContMoveGO)
        .field("listGuideContGO", &StartGameGuide::listGuideContGO)
        .field("handToInventoryContGO", &StartGameGuide::handToInventoryContGO)
        .field("handToCellPanelItemContGO", &StartGameGuide::handToCellPanelItemContGO)
        .field("handToCellPanelClozeContGO", &StartGameGuide::handToCellPanelClozeContGO)
        .field("rotateGuidePrefab", &StartGameGuide::rotateGuidePrefab)
        .field("moveGuidePrefab", &StartGameGuide::moveGuidePrefab)
        .field("listGuidePrefab", &StartGameGuide::listGuidePrefab)
        .field("handToInventoryPrefab", &StartGameGuide::handToInventoryPrefab)
        .field("handToCellPanelItemPrefab", &StartGameGuide::handToCellPanelItemPrefab)
        .field("handToCellPanelClozePrefab", &StartGameGuide::handToCellPanelClozePrefab)
        .op("showGuideOnStartRotate", &StartGameGuide::showGuideOnStartRotate)
        .op("hideGuideOnStartRotate", &StartGameGuide::hideGuideOnStartRotate)
        .op("showGuideOnStartMove", &StartGameGuide::showGuideOnStartMove)
        .op("hideGuideOnStartMove", &StartGameGuide::hideGuideOnStartMove)
        .op("showListDialogGuide", &StartGameGuide::showListDialogGuide)
        .op("hideListDialogGuide", &StartGameGuide::hideListDialogGuide)
        .op("startGuideHandToInventory", &StartGameGuide::startGuideHandToInventory)
        .op("hideGuideHandToInventory", &StartGameGuide::hideGuideHandToInventory)
        .op("startGuideHandToCellPanelItem", &StartGameGuide::startGuideHandToCellPanelItem)
        .op("hideGuideHandToCellPanelItem", &StartGameGuide::hideGuideHandToCellPanelItem)
        .op("startGuideHandToCellPanelCloze", &StartGameGuide::startGuideHandToCellPanelCloze)
        .op("hideGuideHandToCellPanelCloze", &StartGameGuide::hideGuideHandToCellPanelCloze);
}
}  // namespace

// A new component of this part of the interface needs its chain in one of the two helpers;
// including its header alone registers nothing.
void registerSceneFlowTypes() {
    // Kept as a reference so that the chains are added to the shared registry and not to a copy.
    auto& r = eng::TypeRegistry::instance();
    registerGeneralUi(r);
    registerTextsAndSmallParts(r);
}

}  // namespace gh
