/*
 * Runs rewarded ads from set-up to payout through a replaceable provider. Initialisation publishes
 * the provider as manager_ and hooks its events, which do no more than set flags. A request stores
 * the reward action and starts a sequence that shows the loading overlay, mutes the sound and
 * shows the ad. update() then turns the flags into unmuting, log events and the reward.
 */
#include "game/services/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameSettings.h"
#include "game/core/IAnalytics.h"
#include "game/core/IGeneralUi.h"
#include "game/core/Seam.h"
#include "game/services/LocalAdProvider.h"
#include "game/sound/SoundManager.h"

namespace gh {

// The first instance claims the role and attaches itself to the seam. A later one leaves original_
// false, so its start() and onDestroy() do nothing and cannot detach the first.
void AdsManager::awake() {
    if (Instance) {
        eng::log::info("AdsManager_return");
        return;
    }
    Instance = this;
    original_ = true;
    Seam<IAds>::attach(this);
}

void AdsManager::onDestroy() {
    if (!original_) return;
    Seam<IAds>::detach(this);
    if (Instance.get() == this) Instance.reset();
}

void AdsManager::start() {
    if (original_) initAds();
}

// manager_ points into the provider being replaced, so it is cleared along with both state flags.
// The new provider stays idle until initAds() runs again.
void AdsManager::useProvider(std::unique_ptr<IAdProvider> p) {
    provider_ = std::move(p);
    manager_ = nullptr;
    isInitAds = false;
    initialising_ = false;
}

void AdsManager::LogSimple(const std::string& eventName) {
    eng::log::info(eventName);
    if (IAnalytics* a = Seam<IAnalytics>::get(eventName.c_str())) a->postAnalytics(eventName);
}

void AdsManager::initAds() {
    // Covers both finished and pending set-up, so a second call cannot initialise the same
    // provider twice.
    if (isInitAds || initialising_) return;
    if (!provider_) {
        const eng::Scene* scene = eng::World::current().activeScene();
        const bool menu = askConsentOnStart && scene && scene->name() == consentSceneName;
        provider_ = std::make_unique<LocalAdProvider>(menu);
    }
    initialising_ = true;
    eng::log::info("initAds");
    eng::log::info("consent " + provider_->consentStatusText() + " ccpa " +
                   provider_->ccpaStatusText() + " audience " + provider_->taggedAudienceText());
    IAdProvider::Config config;
    config.privacyPolicyUrl = GameSettings::privacyPolitikUR;
    eng::Ref<AdsManager> self(this);
    IAdProvider* service = provider_.get();
    provider_->initialize(
        config,
        [](IAdProvider::ConsentStatus s) {
            // The flag is static, so this callback captures nothing and does not depend on the
            // manager. A status other than obtained turns it false.
            isConsentObtained = s == IAdProvider::ConsentStatus::obtained;
        },
        [self, service] {
            AdsManager* m = self.get();
            // Completion may arrive after useProvider() has swapped the provider. The pointer
            // comparison drops such a late answer, so manager_ is not set to the replaced one.
            if (!m || m->provider_.get() != service) return;
            m->manager_ = service;
            m->isInitAds = true;
            m->initialising_ = false;
            IAdProvider::RewardedEvents ev;
            ev.closed = [self] {
                if (AdsManager* a = self.get()) a->closedReward = true;
            };
            ev.completed = [self] {
                if (AdsManager* a = self.get()) a->completeReward = true;
            };
            ev.failedToShow = [self](const std::string& error) {
                eng::log::info("rewarded ad failed to show: " + error);
                if (AdsManager* a = self.get()) a->failShowReward = true;
            };
            service->setRewardedEvents(std::move(ev));
        });
}

void AdsManager::update() {
    // Each flag is cleared before its work is done, so one event is handled once. If closing and
    // completion land in the same frame, the sound is back on before the reward runs.
    if (closedReward) {
        closedReward = false;
        SoundManager::unmuteOnAd();
        LogSimple("CAS_Reward_Clozed");
    }
    if (failShowReward) {
        failShowReward = false;
        SoundManager::unmuteOnAd();
        LogSimple("CAS_Reward_FailShow");
    }
    if (completeReward) {
        completeReward = false;
        // Paid once: the action is handed over before it runs.
        auto action = std::move(onRewardAdCompleteAction);
        onRewardAdCompleteAction = nullptr;
        if (action) action();
        LogSimple("CAS_Reward_Completed");
    }
}

void AdsManager::showNoAdMessage() {
    if (IGeneralUi* ui = Seam<IGeneralUi>::get("no-ad message"))
        ui->showMenuMsg(ui->uiText(noAdTextRow), 0, "", false);
}

void AdsManager::showReward_Coins(std::function<void()> onRewardAdComplete) {
    if (!isInitAds) {
        showNoAdMessage();
        return;
    }
    if (!manager_) {
        showNoAdMessage();
        // initAds() returns at once while isInitAds is set, so it has to be cleared first.
        isInitAds = false;
        initAds();
        return;
    }
    LogSimple("CAS_Reward_TryShow");
    // Kept until update() sees the completed flag; a newer request replaces it.
    onRewardAdCompleteAction = std::move(onRewardAdComplete);
    if (manager_->isRewardedReady()) {
        startSequence(rewardedSequence());
    } else {
        showNoAdMessage();
        LogSimple("CAS_Reward_NoFill");
    }
}

eng::Sequence AdsManager::rewardedSequence() {
    if (IGeneralUi* ui = Seam<IGeneralUi>::get("showPanelLoadAd")) ui->showPanelLoadAd();
    co_await eng::realSeconds(loadingOverlaySeconds);
    if (IGeneralUi* ui = Seam<IGeneralUi>::get("hidePanelLoadAd")) ui->hidePanelLoadAd();
    // The provider may have been replaced or the ad lost during the overlay's wait, so readiness
    // is checked a second time.
    if (!manager_ || !manager_->isRewardedReady()) {
        LogSimple("CAS_Reward_NoFill");
        co_return;
    }
    // Muting comes a frame before the ad. The matching unmute is in update(), on the closed or the
    // failed flag.
    SoundManager::muteOnAd();
    LogSimple("CAS_Reward_Show");
    co_await eng::nextFrame();
    if (manager_) manager_->showRewarded();
}

void AdsManager::OnPressedConsennt() {
    LogSimple("OnPressedConsennt");
    if (!provider_) return;
    provider_->showConsentFlow(GameSettings::privacyPolitikUR, [](IAdProvider::ConsentStatus s) {
        isConsentObtained = s == IAdProvider::ConsentStatus::obtained;
        eng::log::info(std::string("OnPressedConsennt 1 ") +
                       (isConsentObtained ? "True" : "False"));
    });
}

}  // namespace gh
