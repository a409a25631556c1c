/*
 * Moves one magic's gauge between 0 and 1 and lets a use begin only when it is full. startMagic
 * has to come first: it takes the buttons, the HUD and the step sizes, restores the saved gauge
 * and picks the look. From then on tick moves the gauge, while presses, fire and fastHide change
 * the possession state, mostly through MagicUse. The state is kept by MagicReloadBasic; the gauge
 * is kept here and copied to Prefs at each change.
 */
#include "game/magic/MagicReloadForTimeMagic.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/core/EventManager.h"
#include "game/core/IAds.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/GameControlScript.h"
#include "game/interaction/LocationManager.h"
#include "game/interaction/playerHandsScript.h"
#include "game/magic/MagicReloadForTimeBtns.h"
#include "game/magic/MagicUse.h"
#include "game/services/AnalyticsManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
using GCT = LocationManager::GameControlType;
constexpr int notOwned = MagicReloadBasic::notOwned, owned = MagicReloadBasic::owned,
              inUse = MagicReloadBasic::inUse;

constexpr auto setActive = &MagicUse::setActive;

// Without a LocationManager the answer is false, which stops tick for everything but the mantle.
bool heroMode() {
    const LocationManager* lm = LocationManager::Instance.get();
    return lm && lm->isControlModeHero();
}

// With no current hero the answer is yes, so leaving the mouse form is not blocked.
bool heroCanUp() {
    const HeroMoveController* h = HeroMoveController::current.get();
    return !h || h->HeroCanUp();
}
}  // namespace

// The freezing ball never gets a boost button from here, whatever needBoostReload says.
bool MagicReloadForTimeMagic::offersBoost() const {
    return kind_ != Magic::froze && needBoostReload && Seam<IAds>::attached();
}

// The raw value can leave the range for a moment, as when a worn mask at 0.01 loses a step of
// 0.02, so readers get it clamped.
float MagicReloadForTimeMagic::fillAmount() const {
    return std::clamp(_fillAmount, 0.0f, 1.0f);
}

// Memory and Prefs change together, so a gauge survives a restart at its last tick. Two magics
// with the same key would overwrite each other's value.
void MagicReloadForTimeMagic::setFill(float v) {
    _fillAmount = v;
    eng::Prefs::instance().setFloat(key, v);
}

const char* MagicReloadForTimeMagic::analyticsType() const {
    switch (kind_) {
        case Magic::froze:
            return "FrozeMagic";
        case Magic::mouse:
            return "MouseMagic";
        case Magic::maska:
            return "MaskaMagic";
        case Magic::mantiya:
            return "MantiyaMagic";
    }
    return "";
}

void MagicReloadForTimeMagic::setControlType(int type) {
    if (LocationManager* lm = LocationManager::Instance.get())
        lm->setGameControlType(static_cast<GCT>(type));
}

void MagicReloadForTimeMagic::setMagicBtn(bool on) {
    MagicReloadForTimeBtns* b = btns_.get();
    if (!b) return;
    switch (kind_) {
        case Magic::froze:
            b->setActiveStateFrozeBtn(on);
            break;
        case Magic::mouse:
            b->setActiveStateMouseBtn(on);
            break;
        case Magic::maska:
            b->setActiveStateMaskaBtn(on);
            break;
        case Magic::mantiya:
            b->setActiveStateMantiyaBtn(on);
            break;
    }
}

// The container is switched before the check on btns_, so it follows the request even when there
// is no button set.
void MagicReloadForTimeMagic::setBoostBtn(bool on) {
    setActive(boostContGO, on);
    MagicReloadForTimeBtns* b = btns_.get();
    if (!b) return;
    switch (kind_) {
        case Magic::froze:
            b->setActiveStateFrozeBoostBtn(on);
            break;
        case Magic::mouse:
            b->setActiveStateMouseBoostBtn(on);
            break;
        case Magic::maska:
            b->setActiveStateMaskaBoostBtn(on);
            break;
        case Magic::mantiya:
            b->setActiveStateMantiyaBoostBtn(on);
            break;
    }
}

void MagicReloadForTimeMagic::setColor(fillColorType c) {
    // noColorOnStart differs from both real colours, so the first call gets past this test and
    // colours the image.
    if (currFillColor == c) return;
    currFillColor = c;
    if (eng::Image* i = fillableSkinIMAGE.get())
        i->setColor(c == fillColorType::full ? fullFillColor : emptyFillColor);
}

void MagicReloadForTimeMagic::drawGauge() {
    if (eng::Image* i = fillableSkinIMAGE.get()) i->setFillAmount(fillAmount());
}

void MagicReloadForTimeMagic::setFullState() {
    setActive(activeContGO, true);
    setActive(notActiveContGO, false);
    setActive(fillableContSkinGO, true);
    setActive(upContGO, false);
    setMagicBtn(true);
    setBoostBtn(false);
    setColor(fillColorType::full);
    // An armed ball keeps the HUD's fire button, because startMagic also uses this look when the
    // game was left with the ball in the hands.
    if (kind_ == Magic::froze && stateOf() != inUse)
        if (GameControlScript* h = hud_.get()) h->setActiveStateUseFroze(false);
}

void MagicReloadForTimeMagic::setNotFullState() {
    setActive(activeContGO, false);
    setActive(notActiveContGO, true);
    setActive(fillableContSkinGO, true);
    setActive(upContGO, false);
    // The button stays active on a short gauge; it is pressedBtnMagic that refuses to start a use
    // then.
    setMagicBtn(true);
    setBoostBtn(offersBoost());
    setColor(fillColorType::empty);
}

// Used for the mouse alone. The magic's button stays on because pressing it again is the way out
// of the form.
void MagicReloadForTimeMagic::setUseState() {
    setActive(activeContGO, false);
    setActive(notActiveContGO, false);
    setActive(fillableContSkinGO, false);
    setActive(upContGO, true);
    setMagicBtn(true);
    setBoostBtn(false);
}

void MagicReloadForTimeMagic::lookByAmount() {
    if (isFullFill())
        setFullState();
    else
        setNotFullState();
}

int MagicReloadForTimeMagic::stateOf() const {
    return MagicReloadBasic::stateOf(kind_);
}

// The gauge is settled before any look is chosen, since lookByAmount and drawGauge read it. A new
// game starts at 1; without a saved value the gauge keeps what it had, which is 1 by default.
void MagicReloadForTimeMagic::startMagic(bool isNewGame, MagicReloadForTimeBtns* btns,
                                         GameControlScript* hud, float reloadStepIn,
                                         float useStepIn) {
    btns_ = btns;
    hud_ = hud;
    reloadStep = reloadStepIn;
    useStep = useStepIn;
    auto& prefs = eng::Prefs::instance();
    if (isNewGame)
        setFill(1);
    else if (prefs.hasKey(key))
        setFill(prefs.getFloat(key));
    setBoostBtn(false);
    const int st = stateOf();
    // This branch returns before needUpdateTimer is set, so a magic not yet owned does not refill
    // until obtained starts its timer.
    if (st == notOwned) {
        setActive(activeContGO, false);
        setActive(notActiveContGO, false);
        setActive(fillableContSkinGO, false);
        setActive(upContGO, false);
        setActive(mouseCantUpGO, false);
        setMagicBtn(false);
        if (kind_ == Magic::froze)
            if (hud) hud->setActiveStateUseFroze(false);
        setColor(fillColorType::full);
        return;
    }
    needUpdateTimer = true;
    if (st == owned) {
        lookByAmount();
        drawGauge();
        return;
    }
    // The game was left with the magic in use.
    switch (kind_) {
        // Arming needs a full gauge and only fire spends it, so the full look fits without a
        // check. The rest repeats armFroze except for the state, which is already inUse.
        case Magic::froze:
            setFullState();
            drawGauge();
            if (hud && hud->handsScript) hud->handsScript->showHands();
            setControlType(static_cast<int>(GCT::frozeMagic));
            SoundManager::PlaySound(306);
            if (hud) {
                hud->resetCurrTouchListener();
                hud->setActiveStateUseFroze(true);
            }
            break;
        case Magic::mouse:
            setUseState();
            drawGauge();
            if (hud) hud->resetCurrTouchListener();
            setCantUpShown(!heroCanUp());
            break;
        case Magic::maska:
        case Magic::mantiya:
            // A worn mask or mantle comes off on loading.
            lookByAmount();
            drawGauge();
            // Sets the state back to owned, so the next tick refills the gauge instead of draining
            // it.
            takeOff(false);
            break;
    }
}

void MagicReloadForTimeMagic::takeOff(bool withSound) {
    MagicUse::takeOff(kind_, withSound, true);
}

void MagicReloadForTimeMagic::putOn() {
    MagicUse::putOn(kind_);
}

// One step of the gauge. At the ten ticks a second that info assumes, the default reloadStep of
// 0.02 fills an empty gauge in 50 ticks, or 5 seconds.
void MagicReloadForTimeMagic::tick() {
    if (!needUpdateTimer) return;
    const bool wearable = kind_ == Magic::maska || kind_ == Magic::mantiya;
    // Only the mantle's gauge moves in every control mode; the other gauges stand still outside
    // hero mode, even that of a worn mask.
    if (kind_ != Magic::mantiya && !heroMode()) return;
    if (wearable && stateOf() == inUse) {
        // With a useStep of 0.3 a full gauge goes 0.7, 0.4, 0.1 and then below zero, so the fourth
        // tick stores 0 and takes the magic off. takeOff makes the state owned, and the tick after
        // that starts refilling.
        setFill(_fillAmount - useStep);
        if (_fillAmount <= 0) {
            setFill(0);
            takeOff(true);
            lookByAmount();
        }
        drawGauge();
        return;
    }
    if (_fillAmount < 1) {
        setFill(_fillAmount + reloadStep);
        // Ten ticks of a tenth must count as full, not as 0.9999.
        if (_fillAmount > 1 - 1e-4f) setFill(1);
        // A mouse form in use keeps its own look while the gauge refills; lookByAmount would hide
        // upContGO.
        if (kind_ == Magic::mouse && stateOf() == inUse)
            setUseState();
        else
            lookByAmount();
        drawGauge();
    } else if (wearable) {
        drawGauge();
    }
}

void MagicReloadForTimeMagic::pressedBtnMagic() {
    const int st = stateOf();
    GameControlScript* hud = hud_.get();
    switch (kind_) {
        case Magic::maska:
        case Magic::mantiya:
            // Taking it off early keeps what is left in the gauge, but at 0.6, say, it cannot be
            // put on again before the gauge is back at 1.
            if (st == inUse) {
                takeOff(true);
                lookByAmount();
            } else if (st == owned && isFullFill()) {
                putOn();
            }
            break;
        case Magic::mouse:
            if (st == inUse) {
                // The form cannot be left where the hero has no way to stand up, and the press
                // then changes nothing.
                if (!heroCanUp()) return;
                MagicUse::leaveMouse();
                // The mouse pays on leaving: becoming one leaves the gauge full, and this empties
                // it.
                setFill(0);
                setNotFullState();
                drawGauge();
                setCantUpShown(false);
            } else if (st == owned && isFullFill()) {
                MagicUse::becomeMouse(hud);
                setUseState();
                setCantUpShown(!heroCanUp());
            }
            break;
        case Magic::froze:
            // Putting the ball away costs nothing, so it can be armed again at once.
            if (st == inUse)
                MagicUse::disarmFroze(hud, true);
            else if (st == owned && isFullFill())
                MagicUse::armFroze(hud);
            break;
    }
}

void MagicReloadForTimeMagic::fire() {
    if (kind_ != Magic::froze || stateOf() != inUse) return;
    // This sets the state to owned, so a second call stops at the check above until the ball has
    // been refilled and armed again.
    MagicUse::throwFroze(hud_.get());
    setFill(0);
    setNotFullState();
    drawGauge();
}

void MagicReloadForTimeMagic::pressedBoost() {
    if (kind_ != Magic::froze && !needBoostReload) return;
    if (kind_ == Magic::froze && !Seam<IAds>::attached()) return;
    IAds* ads = Seam<IAds>::get("showReward_Coins");
    if (!ads) return;  // the boost buttons are shown only where the scene offers them
    AnalyticsManager::postAnalytics("Reward_Ad_TryShow", "type", analyticsType());
    // The advert may end after this magic is gone, so the callback holds a Ref and tests it rather
    // than capturing this.
    eng::Ref<MagicReloadForTimeMagic> self(this);
    ads->showReward_Coins([self] {
        MagicReloadForTimeMagic* s = self.get();
        if (!s) return;
        s->setFill(1);
        if (s->kind_ == Magic::mouse && s->stateOf() == inUse)
            s->setUseState();
        else
            s->setFullState();
        s->drawGauge();
        AnalyticsManager::postAnalytics("Reward_Ad_Complete", "type", s->analyticsType());
    });
}

// Ends a use at once and without sound. Only the mouse goes back to the basic control here; for
// the other kinds the control type stays as it is.
void MagicReloadForTimeMagic::fastHide() {
    if (stateOf() != inUse) return;
    GameControlScript* hud = hud_.get();
    switch (kind_) {
        case Magic::maska:
            MagicUse::takeOff(kind_, false, false);
            lookByAmount();
            drawGauge();
            break;
        case Magic::mantiya:
            MagicUse::takeOff(kind_, false, false);
            // The state is already owned, so with the timer running and the gauge below 1 this
            // adds one reloadStep and refreshes the look.
            tick();
            break;
        case Magic::froze:
            MagicUse::disarmFroze(hud, false);
            break;
        case Magic::mouse:
            // Does the work of leaveMouse without its sound and without asking heroCanUp.
            MagicReloadBasic::setStateOf(kind_, owned);
            setFill(0);
            setNotFullState();
            drawGauge();
            setControlType(static_cast<int>(GCT::basic));
            break;
    }
}

void MagicReloadForTimeMagic::obtained(eng::GameObject* animContainer) {
    MagicReloadBasic::setStateOf(kind_, owned);
    if (obtainedAnimPrefab) {
        if (eng::GameObject* a = eng::instantiate(
                obtainedAnimPrefab, animContainer ? &animContainer->transform() : nullptr))
            eng::destroy(a, 3.0f);
    }
    startSequence(fillAfterObtained());
}

// The state is owned from the start of the wait, but for a magic that was not owned the timer is
// still off, so tick leaves the panel alone until the full look appears.
eng::Sequence MagicReloadForTimeMagic::fillAfterObtained() {
    co_await eng::seconds(1.0f);
    setFill(1);
    needUpdateTimer = true;
    setFullState();
    drawGauge();
}

void MagicReloadForTimeMagic::setCantUpShown(bool on) {
    setActive(mouseCantUpGO, on);
}

MagicReloadBasic::MagicInfo MagicReloadForTimeMagic::info() const {
    MagicReloadBasic::MagicInfo i;
    i.name = MagicReloadBasic::magicName(kind_);
    i.state = stateOf();
    i.gauge = fillAmount();
    // tick counts calls, not time, so this must match the rate at which it is called or the
    // seconds shown will be off.
    const float perSecond = 10.0f;  // ticks a second
    // A worn mask at 0.5 with a useStep of 0.01 has 0.5 / 0.1 = 5 seconds left. Refilling from 0.4
    // at 0.02 a tick takes 0.6 / 0.2 = 3 seconds. A step of zero gives 0 instead of a division by
    // zero.
    if ((kind_ == Magic::maska || kind_ == Magic::mantiya) && i.state == inUse)
        i.secondsLeft = useStep > 0 ? i.gauge / (useStep * perSecond) : 0;
    else if (i.state != notOwned && i.gauge < 1)
        i.secondsLeft = reloadStep > 0 ? (1 - i.gauge) / (reloadStep * perSecond) : 0;
    return i;
}

}  // namespace gh
