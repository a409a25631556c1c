/*
 * Tells the type registry which service components exist, and which of their members can be
 * reached by name. Data members are bound with field and methods with op, each under a text name
 * tied to a member pointer. The text is separate from the C++ identifier, so renaming a member
 * does not change the registered name, and data that uses the old text depends on it staying the
 * same.
 */
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/services/AdsManager.h"
#include "game/services/CrossAdScript.h"
#include "game/services/GDPRPanelScript.h"
#include "game/services/LoadServerData.h"
#include "game/services/LocalRewardedAdPanel.h"
#include "game/services/LogAnaliticsManager.h"
#include "game/services/NoInternetScript.h"
#include "game/services/ServerTimeManager.h"

namespace gh {

void registerServicesTypes() {
    auto& r = eng::TypeRegistry::instance();
    r.component<LogAnaliticsManager>("LogAnaliticsManager")
        .op("LogSimple", &LogAnaliticsManager::LogSimple);
    r.component<LoadServerData>("LoadServerData")
        .field("timeoutSeconds", &LoadServerData::timeoutSeconds);
    r.component<ServerTimeManager>("ServerTimeManager")
        .field("playerId", &ServerTimeManager::playerId);
    // Only the probe's settings and its two entry points are registered. isConnect and mayShow are
    // left out because probe, show and allowShowLater change them while the game runs.
    r.component<NoInternetScript>("NoInternetScript")
        .field("checkUrl", &NoInternetScript::checkUrl)
        .field("probeTimeout", &NoInternetScript::probeTimeout)
        .op("show", &NoInternetScript::show)
        .op("startProbe", &NoInternetScript::startProbe);
    r.component<AdsManager>("AdsManager")
        .field("askConsentOnStart", &AdsManager::askConsentOnStart)
        .field("consentSceneName", &AdsManager::consentSceneName)
        .op("OnPressedConsennt", &AdsManager::OnPressedConsennt);
    // Each name is paired with an explicit number, so these pairs must keep matching the values of
    // the C++ enum if its entries are reordered or extended.
    r.enumeration<CrossAdScript::crossBanerPlace>("CrossAdScript.crossBanerPlace",
                                                  {{"mainMenu", 0}, {"cellPanel", 1}});
    r.component<CrossAdScript>("CrossAdScript")
        .field("im", &CrossAdScript::im)
        .field("place", &CrossAdScript::place)
        .field("timeoutSeconds", &CrossAdScript::timeoutSeconds)
        .op("pressedIm", &CrossAdScript::pressedIm);
    r.component<LocalRewardedAdPanel>("LocalRewardedAdPanel")
        .field("adDuration", &LocalRewardedAdPanel::adDuration)
        .field("closeAfterReward", &LocalRewardedAdPanel::closeAfterReward)
        .field("countdownText", &LocalRewardedAdPanel::countdownText)
        .field("titleText", &LocalRewardedAdPanel::titleText)
        .field("taglineText", &LocalRewardedAdPanel::taglineText)
        .field("eyeImage", &LocalRewardedAdPanel::eyeImage)
        .field("doorImage", &LocalRewardedAdPanel::doorImage)
        .op("pressedClose", &LocalRewardedAdPanel::pressedClose);
    r.component<GDPRPanelScript>("GDPRPanelScript")
        .field("titleText", &GDPRPanelScript::titleText)
        .field("bodyText", &GDPRPanelScript::bodyText)
        .field("yesText", &GDPRPanelScript::yesText)
        .field("noText", &GDPRPanelScript::noText)
        .field("linkText", &GDPRPanelScript::linkText)
        .op("pressedYes", &GDPRPanelScript::pressedYes)
        .op("pressedNo", &GDPRPanelScript::pressedNo)
        .op("pressedLink", &GDPRPanelScript::pressedLink);
}

}  // namespace gh
