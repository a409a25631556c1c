// Zone 0, the waking wing: the crystal slot of the hall, the freezing-ball slot of the gallery,
// the mask behind the chest and the fake wardrobe whose dementor carries the hero to the K1 cell.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStates.h"
#include "game/core/IHintModel.h"
#include "game/core/Seam.h"
#include "game/core/decEnergyType.h"
#include "game/hero/HeroScript.h"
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

constexpr int blueCrystalSlotValue = 3;
constexpr int blueCrystalItem = 17;
constexpr int hintBlueCrystalPlaced = 94;
constexpr int hintFreezingBall = 95;
constexpr int hintFakeWardrobe = 99;

// A slot's value for a crystal item, 0 for anything else.
int slotValueOf(int item) {
    switch (item) {
        case 16:
            return 2;  // red
        case 17:
            return 3;  // blue
        case 19:
            return 4;  // green
        case 18:
            return 5;  // yellow
        default:
            return 0;
    }
}

void hint(int action) {
    if (IHintModel* h = Seam<IHintModel>::get("completeAction")) h->completeAction(action, true);
}

}  // namespace

void LocationScript1::pressedKristalSlotZone0() {
    const int slot = idx(S::kristtalSlot_Zone0);
    const int held = getState(slot);
    InventoryManager* inv = InventoryManager::Instance.get();
    const int hand = inv ? inv->InHandItemInd() : 0;
    if (held == 1 && slotValueOf(hand) == 0) {
        monolog(86);
        return;
    }
    // The blue crystal keeps the freezing ball's slot awake until the ball is taken.
    if (held == blueCrystalSlotValue && getState(idx(S::haveMagicFroze)) == 1) {
        monolog(89);
        return;
    }
    if (crystalSlotPress(slot) == SlotPress::placed && getState(slot) == blueCrystalSlotValue) {
        hint(hintBlueCrystalPlaced);
        monolog(87);
    }
    // Nothing else wakes the freezing-ball slot upstairs: the blue crystal in this one does.
    if (getState(slot) == blueCrystalSlotValue) step(idx(S::slotMagiya_zone0), 1, 2);
}

void LocationScript1::pressedMagiyaSlot() {
    if (getState(idx(S::slotMagiya_zone0)) != 2) return;
    setState(idx(S::slotMagiya_zone0), 3, true, true);
    if (InGameUiManager* ui = InGameUiManager::Instance.get())
        ui->addFireMagicInventory();
    else
        eng::log::error("LocationScript1: no in-game UI to give the freezing ball to");
    hint(hintFreezingBall);
    // Taking the ball ends the tutorial, whether or not its page was read first.
    if (const int arrow = getState(idx(S::startArrowHint)); arrow == 4 || arrow == 5)
        setState(idx(S::startArrowHint), 6, true, true);
    monolog(88);
}

void LocationScript1::pressedMaskaZone0() {
    if (getState(idx(S::maskaZone0)) != 1) return;
    setState(idx(S::maskaZone0), 2, true, true);
    if (InGameUiManager* ui = InGameUiManager::Instance.get())
        ui->addMaskaToInventory();
    else
        eng::log::error("LocationScript1: no in-game UI to give the mask to");
}

void LocationScript1::pressedFakeShkafZone0() {
    if (getState(idx(S::dementorShkafZone0)) != 1) return;
    setState(idx(S::dementorShkafZone0), 2, true, true);
    show(Dementor0GO, true);
    intPar(fakeShkafZone0DoorAnimator, 1);
    hint(hintFakeWardrobe);
    sound(55);
    setState(idx(S::devka5), 2, true, true);
    startSequence(fakeShkafAttack());
}

// The wardrobe shuts the way back at once; the dementor strikes, takes the blue crystal if the
// hero carries it (the rock of K0 holds it again) and leaves the hero in the K1 cell.
eng::Sequence LocationScript1::fakeShkafAttack() {
    setState(idx(S::door3Zone0), 3, true, true);
    co_await eng::seconds(1.3f);
    HeroScript* hero = heroGO ? heroGO->getComponentInChildren<HeroScript>(true) : nullptr;
    if (hero && lockAtPointDementor0GO && cameraK1SpawnPointGO)
        hero->DamageHeroAndMoveTCell(&lockAtPointDementor0GO->transform(),
                                     &cameraK1SpawnPointGO->transform(), 0.6f, decEnergyType::none);
    else
        eng::log::error("LocationScript1: the fake wardrobe's attack lacks the hero or its points");
    intPar(dementorAnimator0, 1);
    sound(28);
    if (InventoryManager* inv = InventoryManager::Instance.get();
        inv && inv->isItemInInventory(blueCrystalItem)) {
        inv->removeItemFromInventory(blueCrystalItem);
        setState(idx(S::skalaSin_K0), 1, true, true);
    }
    SoundManager::StopMusic();
    co_await eng::seconds(5.0f);
    show(Dementor0GO, false);
}

}  // namespace gh
