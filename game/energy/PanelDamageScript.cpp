/*
 * Runs the energy-over panel by setting the animator's intPar and by letting one press through per
 * showing. Showing the panel arms the presses. A continue press starts the refill sequence
 * directly, while the mini-game and the ad start it from their callbacks. That sequence adds the
 * energy, hides the panel and raises the event that resumes the game. The short notice shares the
 * same animator parameter and hides itself on a timer.
 */
#include "game/energy/PanelDamageScript.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/IAds.h"
#include "game/core/IGetEnergyMiniGame.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/services/AnalyticsManager.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
constexpr int shownInPlay = 1, hidden = 2, noticeNotOver = 3, shownOnStart = 4;
constexpr int energyAddedSound = 195;

void setText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* p = t.get()) p->setText(s);
}
}  // namespace

void PanelDamageScript::awake() {
    if (!animator) animator = getComponent<eng::Animator>();
}

void PanelDamageScript::setIntPar(int v) {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", v);
}

// A way whose service is missing is shown faded and takes no press.
void PanelDamageScript::refreshServiceButtons() {
    auto show = [](eng::Button* b, bool on) {
        if (!b) return;
        b->setInteractable(on);
        auto* g = b->getComponent<eng::CanvasGroup>();
        // The group is added on first use, so a button set up without one can still be faded, and
        // later calls find it again.
        if (!g) g = b->gameObject().addComponent<eng::CanvasGroup>();
        g->alpha = on ? 1.0f : 0.3f;
    };
    show(miniGameBtn.get(), Seam<IGetEnergyMiniGame>::attached());
    show(rewardAdBtn.get(), Seam<IAds>::attached());
}

void PanelDamageScript::showOver(int intPar) {
    // A notice still counting down would otherwise set the animator to hidden while the panel is
    // up.
    notice_.stop();
    mayPress = true;
    shownOver_ = true;
    setIntPar(intPar);
    refreshServiceButtons();
    if (const EnergyManager* e = EnergyManager::Instance.get()) {
        using A = EnergyManager::addEnergyType;
        setText(TextEnergyCountMiniGame, fmt::format("+{}", e->GetEnergyAddCountInt(A::miniGame)));
        setText(TextEnergyCountRewardAd, fmt::format("+{}", e->GetEnergyAddCountInt(A::rewardAd)));
    }
}

void PanelDamageScript::showDamageOnEnergyOver() {
    showOver(shownInPlay);
}

void PanelDamageScript::showDamageOnEnergyOverStartGame() {
    showOver(shownOnStart);
}

void PanelDamageScript::showDamageOnEnergyNOT_Over() {
    setIntPar(noticeNotOver);
    // Restarting the timer gives a repeated notice its full time: a second one after 3 s hides at
    // 7 s, not at 4 s.
    notice_.stop();
    notice_ = startSequence(hideNoticeLater());
}

eng::Sequence PanelDamageScript::hideNoticeLater() {
    co_await eng::seconds(noticeSeconds);
    setIntPar(hidden);
}

void PanelDamageScript::PressedContinueGame() {
    if (!mayPress || !shownOver_) return;
    // Cleared before the sequence starts, so a second press during the delay adds no second
    // refill; showOver sets it again.
    mayPress = false;
    startSequence(addEnergyAndContinue(EnergyManager::addEnergyType::simple, 0.1f));
}

void PanelDamageScript::pressedOnMiniGame() {
    if (!mayPress || !shownOver_) return;
    IGetEnergyMiniGame* g = Seam<IGetEnergyMiniGame>::get("ShowGetEnergyMiniGame");
    if (!g) return;
    // The panel may be gone when the callback comes, so it holds a Ref and checks it. mayPress
    // stays set until then, which leaves the other ways open; the first to finish clears it, and a
    // later callback returns without a refill.
    eng::Ref<PanelDamageScript> self(this);
    g->ShowGetEnergyMiniGame([self] {
        PanelDamageScript* s = self.get();
        if (!s || !s->mayPress) return;
        s->mayPress = false;
        s->startSequence(s->addEnergyAndContinue(EnergyManager::addEnergyType::miniGame, 2.0f));
    });
}

void PanelDamageScript::pressedOnRewaedAd() {
    if (!mayPress || !shownOver_) return;
    IAds* ads = Seam<IAds>::get("showReward_Coins");
    if (!ads) return;
    eng::Ref<PanelDamageScript> self(this);
    AnalyticsManager::postAnalytics("Reward_Ad_TryShow", "type", "energy");
    ads->showReward_Coins([self] {
        PanelDamageScript* s = self.get();
        if (!s || !s->mayPress) return;
        s->mayPress = false;
        s->startSequence(s->addEnergyAndContinue(EnergyManager::addEnergyType::rewardAd, 0.5f));
        AnalyticsManager::postAnalytics("Reward_Ad_Complete", "type", "energy");
    });
}

eng::Sequence PanelDamageScript::addEnergyAndContinue(EnergyManager::addEnergyType type,
                                                      float delay) {
    // The game resumes one second after this delay ends: a mini-game refill takes 2.0 + 1.0 = 3 s
    // from its callback to the event.
    co_await eng::seconds(delay);
    if (EnergyManager* e = EnergyManager::Instance.get())
        e->addEnergy(type);
    else
        eng::log::error("PanelDamageScript: no energy manager; the refill is lost");
    SoundManager::PlaySound(energyAddedSound);
    co_await eng::seconds(1.0f);
    setIntPar(hidden);
    // Cleared before the event, so a listener that shows the panel again does not have its new
    // state overwritten.
    shownOver_ = false;
    EventManager::TriggerEvent(MyEventsNames::CONTINUE_GAME_ENERGYOVER, true);
}

void PanelDamageScript::playDamageSound() {
    SoundManager::PlaySound(eng::Random::range(0, 1) == 0 ? 44 : 172);
}

}  // namespace gh
