/*
 * Carries out the start and end of each magic: the possession state first, then the HUD or panel,
 * the control type and the sound. It neither checks that a magic is owned and charged nor touches
 * a gauge, so the calling panel must do both. A null HUD or an absent manager only drops its own
 * part of the work.
 */
#include "game/magic/MagicUse.h"

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/GameControlScript.h"
#include "game/interaction/playerHandsScript.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
using GCT = LocationManager::GameControlType;
constexpr int owned = MagicReloadBasic::owned, inUse = MagicReloadBasic::inUse;
}  // namespace

void MagicUse::setActive(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* g = r.get()) g->setActive(on);
}

void MagicUse::setControlType(GCT t) {
    if (LocationManager* lm = LocationManager::Instance.get()) lm->setGameControlType(t);
}

// Anything but the mask is treated as the mantle, so the other two kinds must not be passed.
void MagicUse::putOn(Magic m, bool withSound) {
    // Written before the event goes out, so a listener that asks for the state already sees it in
    // use.
    MagicReloadBasic::setStateOf(m, inUse);
    InGameUiManager* ui = InGameUiManager::Instance.get();
    if (m == Magic::maska) {
        if (ui) ui->showMaskaPanel();
        EventManager::TriggerEvent(MyEventsNames::MASKA_ODEL, true);
        if (withSound) SoundManager::PlaySound(63);
        setControlType(GCT::maska);
    } else {
        if (ui) ui->showMantiyaPanel();
        EventManager::TriggerEvent(MyEventsNames::MANTIYA_ODEL, true);
        if (withSound) SoundManager::PlaySound(71);
        setControlType(GCT::mantiya);
    }
}

void MagicUse::takeOff(Magic m, bool withSound, bool backToBasic) {
    MagicReloadBasic::setStateOf(m, owned);
    InGameUiManager* ui = InGameUiManager::Instance.get();
    if (m == Magic::maska) {
        if (ui) ui->hideMaskaPanel();
        EventManager::TriggerEvent(MyEventsNames::MASKA_SNYAL, true);
        if (withSound) SoundManager::PlaySound(64);
    } else {
        if (ui) ui->hideMantiyaPanel();
        EventManager::TriggerEvent(MyEventsNames::MANTIYA_SNYAL, true);
        if (withSound) SoundManager::PlaySound(70);
    }
    // Without this the control type of the mask or mantle stays in force, which suits a caller
    // about to set another one.
    if (backToBasic) setControlType(GCT::basic);
}

void MagicUse::armFroze(GameControlScript* hud) {
    MagicReloadBasic::setStateOf(Magic::froze, inUse);
    if (hud) {
        hud->setActiveStateUseFroze(true);
        if (hud->handsScript) hud->handsScript->showHands();
    }
    setControlType(GCT::frozeMagic);
    SoundManager::PlaySound(306);
}

void MagicUse::disarmFroze(GameControlScript* hud, bool withSound) {
    MagicReloadBasic::setStateOf(Magic::froze, owned);
    if (hud) {
        hud->setActiveStateUseFroze(false);
        if (hud->handsScript) hud->handsScript->hideHands();
    }
    // The flag covers more than sound: when it is false the control type is left alone too.
    if (withSound) {
        setControlType(GCT::basic);
        SoundManager::PlaySound(307);
    }
}

void MagicUse::throwFroze(GameControlScript* hud) {
    MagicReloadBasic::setStateOf(Magic::froze, owned);
    if (hud) {
        hud->setActiveStateUseFroze(false);
        // The hands are not hidden as in disarmFroze, since they have the throw to show.
        if (hud->handsScript) hud->handsScript->showFrozeAttack();
    }
    setControlType(GCT::basic);
    if (HeroMoveController* h = HeroMoveController::current.get()) h->frozeMagicFire();
    SoundManager::PlaySound(308);
}

void MagicUse::becomeMouse(GameControlScript* hud) {
    MagicReloadBasic::setStateOf(Magic::mouse, inUse);
    setControlType(GCT::mouse);
    if (hud) hud->resetCurrTouchListener();
    SoundManager::PlaySound(324);
}

// Whether the hero has room to stand up must be asked before calling this.
void MagicUse::leaveMouse() {
    MagicReloadBasic::setStateOf(Magic::mouse, owned);
    setControlType(GCT::basic);
    SoundManager::PlaySound(325);
}

}  // namespace gh
