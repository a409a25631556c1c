// The knights and skeleton of room 23 as the player presses them, the first faceless one
// freed, and the finale by the great portal of K0: the last dialogue, the dementor it calls,
// and the white faceless one released.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStates.h"
#include "game/hero/HeroMoveController.h"
#include "game/hero/HeroScript.h"
#include "game/interaction/LocationManager.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/LocationScript1.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {

using S = GameStates::gameStatesSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}

constexpr int magnetItem = 27, bagItem = 30;
constexpr int hintMagnet = 65;
constexpr int ricarIdle = 1, ricarStrikes = 4, skeletIdle = 1;

eng::Transform* pointOf(const eng::Ref<eng::GameObject>& go) {
    return go ? &go->transform() : nullptr;
}

// The knights' blow: the view turns to the knight's head and the hero wakes in the K1 cell.
void knightStrikes(const eng::Ref<eng::GameObject>& heroGO, const eng::Ref<eng::GameObject>& lookAt,
                   eng::Transform* spawn) {
    HeroScript* hero = heroGO ? heroGO->getComponentInChildren<HeroScript>(true) : nullptr;
    if (!hero) hero = HeroScript::current.get();
    if (!hero || !spawn) {
        eng::log::error("LocationScript1: the knight's blow lacks the hero or its wake point");
        return;
    }
    hero->DamageHeroAndMoveTCell(pointOf(lookAt), spawn, 1.3f, decEnergyType::damageRicar);
}

}  // namespace

// --- the knights and the skeleton

void LocationScript1::pressedCallRicar1() {
    if (getState(idx(S::ricar1State)) != 1) return;
    const LocationManager* lm = LocationManager::Instance.get();
    if (!lm || !lm->IsHeroAlive()) return;
    // The press reaches the script before the knight's own bag action: a hero handing over
    // the bag is not struck for it.
    const InventoryManager* inv = InventoryManager::Instance.get();
    if (inv && inv->InHandItemInd() == bagItem) return;
    intPar(ricar1Go, ricarStrikes);
    sound(60);
    knightStrikes(heroGO, lockAtPointRicar1GO, cameraK1SpawnPoint());
}

void LocationScript1::magnit_K23_pressed() {
    if (getState(idx(S::monetsK0K23)) == 3) {
        InventoryManager* inv = InventoryManager::Instance.get();
        if (getState(idx(S::magnit_k23)) == 1 && inv && inv->hasEmptyCell(magnetItem)) {
            setState(idx(S::magnit_k23), 2, true, true);
            inv->addItemToInventory(magnetItem, 0.1f);
            hint(hintMagnet);
        }
        setState(idx(S::devka14), 3, true, true);
        return;
    }
    intPar(ricar2_K23GO, ricarStrikes);
    intPar(skelet_K23GO, skeletIdle);
    sound(60);
    knightStrikes(heroGO, lockAtPointRicar2GO, cameraK1SpawnPoint());
}

void LocationScript1::pressedSkelet_K23() {
    if (getState(idx(S::monetsK0K23)) <= 2) {
        step(idx(S::devka13), 2, 1);
        step(idx(S::devka14), 1, 2);
    }
    sound(173);
}

void LocationScript1::pressedKrishakaSunduk_K23() {
    if (getState(idx(S::sunduk_k23)) != 1) return;
    step(idx(S::devka14), 2, 1);
    step(idx(S::devka13), 1, 2);
}

// --- the finale

void LocationScript1::checkAllBezlikNearPortalOnTouchNriggerHero() {
    for (int i = 0; i < 4; ++i)
        if (getState(idx(S::bezlikFinish1) + i) <= 1) return;
    if (getState(idx(S::monolog_64)) != 1) return;
    setState(idx(S::monolog_64), 2, true, true);
    monolog(64);
}

void LocationScript1::onHeroTrigLastDialogDevka() {
    LocationManager* lm = LocationManager::Instance.get();
    if (!lm || !lm->isEqualGameControlType(LocationManager::GameControlType::basic)) return;
    // The trigger stands on the way to the portal: it calls the girl only once the crystals
    // are right, and never again once her last dialogue is told (the hero would be left
    // without control and without a dialogue to close).
    if (getState(idx(S::portal_K0)) != 2 || getState(idx(S::devka22)) == 3) return;
    // Already on its way (two volumes entered at once, or the hero set down inside one).
    if (!lm->isControlModeHero()) return;
    HeroScript* hero = HeroScript::current.get();
    if (!hero) {
        eng::log::error("LocationScript1.onHeroTrigLastDialogDevka: no hero of the house");
        return;
    }
    hero->jumpToPortal(pointOf(finalDevkaTalkPointGO),
                       HeroScript::JumpPortajEffect::camearFadeInOut);
    lm->setControlModeToDisable();
    if (HeroMoveController* mc = HeroMoveController::current.get()) {
        mc->resetControlFinger();
        mc->resetVelocity();
    }
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->hideGameControl();
    startSequence(lastDialogOpens());
}

eng::Sequence LocationScript1::lastDialogOpens() {
    co_await eng::seconds(0.2f);
    setState(idx(S::devka22), 2, true, true);
    co_await eng::seconds(1.0f);
    spiritPressed(22);
}

eng::Sequence LocationScript1::finalDementorComes() {
    co_await eng::seconds(1.0f);
    setState(idx(S::portal_K0), 3, true, true);
    show(DementorDevkaFinalGO, true);
    co_await eng::seconds(1.0f);
    HeroScript* hero = HeroScript::current.get();
    if (hero && lockAtPointDementorDevkaFinalGO && finalWakeUpPointGO)
        hero->DamageHeroAndMoveTCell(&lockAtPointDementorDevkaFinalGO->transform(),
                                     &finalWakeUpPointGO->transform(), 0.6f, decEnergyType::none);
    else
        eng::log::error("LocationScript1: the finale's dementor lacks the hero or its points");
    intPar(DementorDevkaFinalAnimator, 1);
    sound(28);
    co_await eng::seconds(2.0f);
    show(DementorDevkaFinalGO, false);
    show(BezlikBelGO, true);
    intPar(BezlikBelAnimator, 1);
    show(dementorBezlikBelGO, true);
    show(dementorBezlikBelLedGO, false);
}

void LocationScript1::pressBezlikBel() {
    if (getState(idx(S::portal_K0)) != 4 || bezlikBelReleasing) return;
    bezlikBelReleasing = true;
    intPar(BezlikBelAnimator, 4);
    startSequence(bezlikBelLeaves());
}

eng::Sequence LocationScript1::bezlikBelLeaves() {
    co_await eng::seconds(6.5f);
    intPar(BezlikBelAnimator, 3);
    co_await eng::seconds(1.0f);
    setState(idx(S::portal_K0), 5, true, true);
    show(BezlikBelGO, false);
    bezlikBelReleasing = false;
}

}  // namespace gh
