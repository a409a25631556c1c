/*
 * Serves consent and rewarded ads with two panels made from templates. initialize answers from the
 * decision kept in Prefs, or opens the consent panel when none is kept and asking is allowed.
 * showRewarded copies the callbacks given to setRewardedEvents into the ad panel, which then
 * reports completion and closing, so they must be set before the ad is shown. panel_ and
 * consentPanel_ prevent a second panel of the same kind while one is open.
 */
#include "game/services/LocalAdProvider.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/services/GDPRPanelScript.h"
#include "game/services/LocalRewardedAdPanel.h"

namespace gh {

const char* LocalAdProvider::modeName(Mode m) {
    switch (m) {
        case Mode::ready:
            return "ready";
        case Mode::unready:
            return "unready";
        case Mode::fail:
            return "fail";
        case Mode::closeEarly:
            return "close-early";
    }
    return "?";
}

IAdProvider::ConsentStatus LocalAdProvider::savedConsent() {
    // 1 is obtained and 2 is denied; a missing key or any other number reads as undefined.
    const int v = eng::Prefs::instance().getInt(keyConsent, 0);
    return v == 1   ? ConsentStatus::obtained
           : v == 2 ? ConsentStatus::denied
                    : ConsentStatus::undefined;
}

void LocalAdProvider::saveConsent(ConsentStatus s) {
    // The other two statuses are not written, so they cannot erase an earlier decision.
    if (s == ConsentStatus::obtained || s == ConsentStatus::denied)
        eng::Prefs::instance().setInt(keyConsent, s == ConsentStatus::obtained ? 1 : 2);
}

std::string LocalAdProvider::consentStatusText() const {
    switch (savedConsent()) {
        case ConsentStatus::obtained:
            return "obtained";
        case ConsentStatus::denied:
            return "denied";
        default:
            return "undefined";
    }
}

void LocalAdProvider::initialize(const Config& config, std::function<void(ConsentStatus)> onConsent,
                                 std::function<void()> onInitialized) {
    // With no decision kept and no permission to ask, onConsent is not called at all.
    const ConsentStatus kept = savedConsent();
    if (kept != ConsentStatus::undefined)
        onConsent(kept);
    else if (mayAskConsent_)
        showConsentFlow(config.privacyPolicyUrl, std::move(onConsent));
    // Runs without waiting for the consent panel, so it can come before the player's answer.
    if (onInitialized) onInitialized();
}

bool LocalAdProvider::isRewardedReady() const {
    // Mode::fail still counts as ready; otherwise a caller that checks first would never reach the
    // failure branch of showRewarded.
    return mode != Mode::unready && !panel_;
}

void LocalAdProvider::showRewarded() {
    if (panel_) return;
    if (mode == Mode::fail) {
        if (events_.failedToShow) events_.failedToShow("the local ad could not be shown");
        return;
    }
    eng::GameObject* go = eng::instantiate(eng::TemplateRef{rewardedPanelPath});
    auto* ad = go ? go->getComponent<LocalRewardedAdPanel>() : nullptr;
    if (!ad) {
        eng::log::error(std::string("no rewarded ad panel in ") + rewardedPanelPath);
        if (events_.failedToShow) events_.failedToShow("no ad panel");
        return;
    }
    panel_ = go;
    // In closeEarly mode the ad ends after 1.5 seconds, well before the panel's default 6, so no
    // reward is earned. The -1 switches this off, as the panel tests for values from 0 up.
    ad->closeEarlyAfter = mode == Mode::closeEarly ? closeEarlyAfter : -1;
    ad->onCompleted = events_.completed;
    ad->onClosed = events_.closed;
}

void LocalAdProvider::showConsentFlow(const std::string& privacyPolicyUrl,
                                      std::function<void(ConsentStatus)> onComplete) {
    if (consentPanel_) return;
    eng::GameObject* go = eng::instantiate(eng::TemplateRef{consentPanelPath});
    auto* panel = go ? go->getComponent<GDPRPanelScript>() : nullptr;
    if (!panel) {
        eng::log::error(std::string("no consent panel in ") + consentPanelPath);
        // With no form to show, the caller still gets an answer: the kept decision, or undefined.
        if (onComplete) onComplete(savedConsent());
        return;
    }
    consentPanel_ = go;
    panel->privacyUrl = privacyPolicyUrl;
    panel->onDecided = [onComplete = std::move(onComplete)](bool yes) {
        const ConsentStatus s = yes ? ConsentStatus::obtained : ConsentStatus::denied;
        // Saved before it is reported, so onComplete already sees the new decision in
        // savedConsent().
        saveConsent(s);
        if (onComplete) onComplete(s);
    };
}

}  // namespace gh
